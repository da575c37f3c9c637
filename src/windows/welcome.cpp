// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/welcome.h"

#include <QLabel>
#include <QPushButton>

namespace windows {

using startup::FormId;

// The order matters: buildCaptions and connectHandlers use the controls that buildControls makes,
// and loadSteps comes last because it applies the filled caption table.
Form4::Form4(startup::ProgramState& state) : FormWindow(state, FormId::Form4)
{
    buildControls();
    buildCaptions();
    connectHandlers();
    loadSteps();
}

void Form4::buildControls()
{
    setWindowTitle(QStringLiteral("Welcome / Bienvenue"));

    Label1 = addLabel(*this, "Label1", 0, 0, 3255, 735, QStringLiteral("Horlobronzix"),
                      Qt::AlignHCenter);
    Label1->setFont(designFont(QStringLiteral("Arial"), 21.75, false, true, true));
    setOpaque(*Label1, bgr(0x00C0FFFF));
    Label2 = addLabel(*this, "Label2", 0, 720, 3255, 255,
                      QStringLiteral("Un freeware de Ostrel Vandrecke"), Qt::AlignHCenter);
    setOpaque(*Label2, bgr(0x0000FF00));
    // Made after Label1, so it lies in front of its lower part.
    Label3 = addLabel(*this, "Label3", 0, 480, 3255, 255, QStringLiteral("Label3"),
                      Qt::AlignHCenter);

    Command5 = addButton(*this, "Command5", 0, 1080, 3255, 255, QStringLiteral("ENGLISH"));
    // A plain background panel behind the five buttons that follow. Sibling widgets stack in the
    // order they are made, so creating it after them would cover them.
    auto* Shape1 = addControl<QWidget>(*this, "Shape1", 360, 1440, 2535, 2535);
    setOpaque(*Shape1, palette().color(QPalette::Base));
    Command1 = addButton(*this, "Command1", 480, 1560, 2295, 375,
                         QStringLiteral("&Configuration..."));
    Command2 = addButton(*this, "Command2", 480, 2040, 2295, 375,
                         QStringLiteral("Lancer Horlobronzix"));
    Command6 = addButton(*this, "Command6", 480, 2520, 2295, 375,
                         QStringLiteral("Alarmes quotidiennes..."));
    Command3 = addButton(*this, "Command3", 480, 3000, 2295, 375,
                         QStringLiteral("A propos de Horlobronzix"));
    Command4 = addButton(*this, "Command4", 480, 3480, 2295, 375, QStringLiteral("Quitter"));

    setDesignSize(3270, 4050, true);
    // Top to bottom, as the buttons stand; the window opens on Configuration, as designed.
    QWidget* tabOrder[] = {Command5, Command1, Command2, Command6, Command3, Command4};
    // setTabOrder links two widgets at a time, so the six buttons take five calls, made from first
    // to last to form one chain.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Command5 heads the tab order, so the focus is placed on Command1 explicitly.
    Command1->setFocus();
}

// The window title, Label1 and Command1 are not in the table and read the same in both languages.
// The letter after each & is the access key and must stay unique within a language: with
// Command1's C, English uses S, A, E, F and D, French L, A, Q, E and D. Command5 names the
// language it switches to, not the present one.
void Form4::buildCaptions()
{
    captions_.add(Label2, {"A freeware of Ostrel Vandrecke", "Un freeware de Ostrel Vandrecke"});
    captions_.add(Command2, {"&Start Horlobronzix", "&Lancer Horlobronzix"});
    captions_.add(Command3, {"&About Horlobronzix", "&A propos de Horlobronzix"});
    captions_.add(Command4, {"&Exit", "&Quitter"});
    captions_.add(Command5, {"&FRANCAIS", "&ENGLISH"});
    captions_.add(Command6, {"&Daily-Alarms...", "Alarmes quoti&diennes..."});
}

void Form4::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, [this] { state_.forms.show(FormId::Form1); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { state_.forms.show(FormId::Form5); });
    connect(Command4, &QPushButton::clicked, this, [this] { state_.forms.endProgram(); });
    connect(Command5, &QPushButton::clicked, this,
            [this] { ToggleLanguage(*this, state_, [this] { MettreEnLangue(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { state_.forms.show(FormId::Form6); });
}

void Form4::loadSteps()
{
    CenterForm(*this);
    // Replaces the placeholder text the label was built with. The version is not in the caption
    // table, so a change of language leaves it alone.
    Label3->setText(toQt(VersionText()));
    MettreEnLangue();
}

// Reads the language at the moment of the call, so it must run again after langue changes;
// Command5's handler passes it to ToggleLanguage for that.
void Form4::MettreEnLangue() { captions_.apply(state_.settings.langue); }

void Form4::Command2_Click()
{
    // Loading an engine that runs already does nothing, so there is never a second one.
    state_.forms.load(FormId::Form3);
    // Kept as the last statement, so nothing here uses the form after it has asked for its own
    // unloading.
    state_.forms.unload(FormId::Form4);
}

} // namespace windows
