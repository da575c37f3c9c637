// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/configuration.h"

#include "base/program.h"
#include "classic/messagebox.h"
#include "sound/player.h"
#include "startentry/start_entry.h"
#include "startup/settings.h"
#include "windows/fit_caption.h"
#include "windows/quiet_section.h"
#include "windows/shape.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace windows {

using startup::FormId;

namespace {

// The captions that also name the sound fields beside them.
constexpr Caption kEveryHourSound{"Every hour play the following sound :",
                                  "Toutes les heures, jouer le son suivant :"};
constexpr Caption kHalfHourSound{"Every half-hour play the following sound :",
                                 "Toutes les demi-heures, jouer le son suivant :"};
constexpr Caption kQuarterSound{"Every quarter play the following sound :",
                                "Toutes les quart-heures, jouer le son suivant :"};

QLineEdit* addSoundField(QWidget& parent, QAnyStringView name, int left, int top, int width,
                         int height)
{
    auto* field = addControl<QLineEdit>(parent, name, left, top, width, height);
    field->setReadOnly(true);
    // A long path shows its end, where the file name is; the whole path shows on hovering
    // (FollowSoundField).
    return field;
}

} // namespace

Form1::Form1(startup::ProgramState& state) : FormWindow(state, FormId::Form1)
{
    buildControls();
    buildCaptions();
    connectHandlers();
    loadSteps();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    setWindowTitle(QStringLiteral("Configuration..."));

    auto* Label1 = addLabel(*this, "Label1", 0, 0, 2415, 495, QStringLiteral("Horlobronzix"));
    Label1->setFont(designFont(QStringLiteral("Arial"), 21.75, false, true, true));
    setOpaque(*Label1, bgr(0x00C0FFFF));
    // The face rendered here is wider than the design's: the italic name ran into the banner.
    FitCaption(*Label1);
    Label2 = addLabel(*this, "Label2", 0, 480, 2415, 255,
                      QStringLiteral("Un freeware de Ostrel Vandrecke"), Qt::AlignHCenter);
    Label2->setWordWrap(false);
    setOpaque(*Label2, bgr(0x00FFFF00));
    auto* Label3 = addLabel(*this, "Label3", 2400, 0, 4935, 735, QStringLiteral("Configuration"));
    Label3->setFont(designFont(QStringLiteral("Times New Roman"), 27.75, true, true));
    setOpaque(*Label3, bgr(0x00C00000));
    setTextColour(*Label3, bgr(0x00C0C0C0));
    Picture1 = addControl<QLabel>(*this, "Picture1", 6840, 0, 495, 735);
    setOpaque(*Picture1, bgr(0x00FFFFFF));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(QPixmap(toQt((base::programFolder() / "configuration.png").string())));

    Frame1 = addFrame(*this, "Frame1", 120, 840, 7095, 2775, QStringLiteral("Configuration :"));
    const QColor outline = palette().color(QPalette::WindowText);
    addControl<Shape>(*Frame1, "Shape1", 120, 360, 6855, 975, outline);
    Option1[0] = addOption(*Frame1, "Option1(0)", 240, 480, 2415, 255,
                           QStringLiteral("Tintalexner toutes les heures"));
    Text1 = addSoundField(*Frame1, "Text1", 3480, 840, 3375, 285);
    addControl<Shape>(*Frame1, "Shape2", 120, 1440, 6855, 855, outline);
    Check1 = addCheck(*Frame1, "Check1", 240, 1560, 3615, 375,
                      QStringLiteral("Toutes les demi-heures, jouer le son suivant :"));
    Text2 = addSoundField(*Frame1, "Text2", 3720, 1560, 3135, 285);
    // The design's own French, which differs from the caption table's on purpose: see
    // buildCaptions.
    Check2 = addCheck(*Frame1, "Check2", 240, 1920, 3615, 255,
                      QStringLiteral("Tous les quart-d'heures, jouer le son suivant :"));
    Check2->hide();
    Text3 = addSoundField(*Frame1, "Text3", 3720, 1920, 3135, 285);
    Text3->hide();

    // These two lie on the window over the frame, so only a group of their own joins them to
    // Option1(0): exactly one of the three stays selected, and a screen reader hears one group
    // of option buttons.
    Option1[2] = addOption(*this, "Option1(2)", 5520, 1320, 1455, 255,
                           QStringLiteral("Horloge coucou"));
    Option1[1] = addOption(*this, "Option1(1)", 360, 1680, 3135, 375,
                           QStringLiteral("Toutes les heures, jouer le son suivant :"));
    auto* hourly = new QButtonGroup(this);
    for (QRadioButton* option : Option1)
        hourly->addButton(option);
    Check3 = addCheck(
        *this, "Check3", 360, 3240, 5775, 255,
        QStringLiteral("Cochez cette case pour désactiver temporairement Horlobronzix"));

    Command4 = addButton<WrappingButton>(
        *this, "Command4", 120, 3840, 3495, 495,
        QStringLiteral("Lancer Horlobronzix au démarrage de Windows"));
    Command5 = addButton<WrappingButton>(
        *this, "Command5", 3720, 3840, 3495, 495,
        QStringLiteral("Ne pas lancer Horlobronzix au démarrage de Windows"));
    addControl<Shape>(*this, "Shape3", 120, 4680, 7095, 375, bgr(0x00FFFFC0), bgr(0x0000C0C0));
    Command2 = addButton(*this, "Command2", 240, 4680, 2295, 375, QStringLiteral("OK"));
    Command1 = addButton(*this, "Command1", 2880, 4680, 1575, 375, QStringLiteral("ENGLISH"));
    Command3 = addButton(*this, "Command3", 4800, 4680, 2295, 375, QStringLiteral("Annuler"));

    // The later settings lie below the classic window, which grows to hold them and a margin
    // as wide as the frames' beneath them (the title bar and borders take 375 twips).
    constexpr int kClassicHeight = 5160;
    quiet_ = std::make_unique<QuietSection>(*this, state_, kClassicHeight);
    setDesignSize(7335, kClassicHeight + quiet_->heightTwips() + 120 + 375, false);
    setDefaultButton(Command2);
    setCancelButton(Command3);
    QWidget* tabOrder[] = {Option1[0], Option1[2], Option1[1], Text1,    Check1,
                           Text2,      Check2,     Text3,      Check3,   Command4,
                           Command5,   Command2,   Command1,   Command3, quiet_->first()};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    Contex = std::make_unique<SoundFieldMenu>(*this, state_,
                                              startup::SoundRequesterWindow::Configuration, [this] {
                                                  QLineEdit* field = soundField(state_.SoundSlot);
                                                  return field ? fieldBytes(*field) : std::string();
                                              });
}

void Form1::connectHandlers()
{
    for (QLineEdit* field : {Text1, Text2, Text3}) {
        field->installEventFilter(this);
        FollowSoundField(*field, state_);
    }
    onCheckClick(*Check1, [this] { Check1_Click(); });
    onCheckClick(*Check2, [this] { Check2_Click(); });
    connect(Command1, &QPushButton::clicked, this,
            [this] { ToggleLanguage(*this, state_, [this] { MettreEnLangue(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { backToWelcome(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    quiet_->connectHandlers();
}

// The load steps, in their order: each box set here runs its handler as a click would.
void Form1::loadSteps()
{
    const startup::Settings& s = state_.settings;
    CenterForm(*this);
    Option1[0]->setChecked(false);
    if (s.carheures >= 0 && s.carheures <= 2)
        Option1[s.carheures]->setChecked(true);
    if (s.cardemis == 1)
        Check1->setChecked(true);
    if (s.carquarts == 1)
        Check2->setChecked(true);
    // Despite its name, actifs 1 means silenced: Check3 is the "stop temporarily" box.
    if (s.actifs == 1)
        Check3->setChecked(true);
    showStartButtons(startentry::StartEntryFound());
    MettreEnLangue();
    setFieldBytes(*Text1, s.sonheures);
    setFieldBytes(*Text2, s.sondemis);
    setFieldBytes(*Text3, s.sonquarts);
    quiet_->load(s);
}

void Form1::MettreEnLangue()
{
    captions_.apply(state_.settings.langue);
    fitCaptions();
    for (QLineEdit* field : {Text1, Text2, Text3})
        MarkSoundField(*field, state_.settings.langue);
}

// The French captions are not all the design's own: the design calls the quarters
// "quart-d'heures" where the language button gives "quart-heures". Both stay as they are, so a
// window opened in a language the settings do not name shows the design's texts.
void Form1::buildCaptions()
{
    captions_.add(Option1[0], {"Chime every hour", "Tintalexner toutes les heures"});
    captions_.add(Option1[1], kEveryHourSound);
    captions_.addName(Text1, kEveryHourSound);
    captions_.add(Option1[2], {"Cuckoo-clock", "Horloge coucou"});
    captions_.addPositions({Option1[0], Option1[2], Option1[1]});
    captions_.add(Check1, kHalfHourSound);
    captions_.addName(Text2, kHalfHourSound);
    captions_.add(Check2, kQuarterSound);
    captions_.addName(Text3, kQuarterSound);
    captions_.add(Check3,
                  {"Check this case to stop temporarily Horlobronzix",
                   "Cochez cette case pour désactiver temporairement Horlobronzix"});
    captions_.add(Command1, {"FRANCAIS", "ENGLISH"});
    captions_.add(Command3, {"Cancel", "Annuler"});
    captions_.add(Label2, {"A freeware of Ostrel Vandrecke", "Un freeware de Ostrel Vandrecke"});
    captions_.addName(Picture1, {"Bell", "Cloche"});
    captions_.addDescription(Picture1, {"A ringing bell", "Une cloche qui sonne"});
    captions_.add(&Contex->changer(), {"Change the sound", "Changer le son"});
    captions_.add(&Contex->ecouter(), {"Play the sound", "Ecouter le son"});
    captions_.add(
        Command4,
        {"Load Horlobronzix with Windows startup", "Lancer Horlobronzix au démarrage de Windows"});
    captions_.add(Command5,
                  {"Don't load Horlobronzix with Windows startup",
                   "Ne pas lancer Horlobronzix au démarrage de Windows"});
    quiet_->addCaptions(captions_);
}

// The half-hour and quarter boxes reach under their sound fields: their captions must end
// where the fields begin.
void Form1::fitCaptions()
{
    quiet_->fitCaptions();
    for (QWidget* caption : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Check3)})
        FitCaption(*caption);
    for (QRadioButton* option : Option1)
        FitCaption(*option);
    FitCaption(*Check1, Text2->x() - kFocusRingOutside - Check1->x());
    FitCaption(*Check2, Text3->x() - kFocusRingOutside - Check2->x());
}

void Form1::unloadSteps()
{
    sound::CloseMidi(state_.services.sound);
    // A trial of another volume ends with the window.
    state_.services.sound.setVolume(state_.settings.volume);
}

QLineEdit* Form1::soundField(std::int16_t slot) const
{
    switch (slot) {
    case 1: return Text1;
    case 2: return Text2;
    case 3: return Text3;
    default: return nullptr;
    }
}

void Form1::setSoundField(std::int16_t slot, const std::string& sound)
{
    if (QLineEdit* field = soundField(slot))
        setFieldBytes(*field, sound);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    const auto slot = static_cast<std::int16_t>(watched == Text1 ? 1 : watched == Text2 ? 2 : 3);
    if (AsksForSoundMenu(*event)) {
        Contex->popUpBelow(slot, *soundField(slot), soundField(slot)->text());
        return true;
    }
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (mouse && mouse->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonRelease
            && soundField(slot)->rect().contains(mouse->position().toPoint())) {
            Contex->popUpFor(slot, soundField(slot)->text());
            return true;
        }
        // The quarter field has no double-click of its own; the others open the menu again
        // without touching its play item.
        if (event->type() == QEvent::MouseButtonDblClick && slot != 3) {
            state_.SoundSlot = slot;
            Contex->menu().popup(QCursor::pos());
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void Form1::Check1_Click()
{
    if (Check1->isChecked()) {
        Text2->setEnabled(true);
        Check2->show();
        Text3->show();
    } else {
        Check2->hide();
        Text2->setEnabled(false);
        Text3->hide();
        Check2->setChecked(false);
    }
}

// The quarter field follows the half-hour box, not its own: only clearing the half-hour box
// disables it.
void Form1::Check2_Click() { Text3->setEnabled(Check1->isChecked()); }

void Form1::Command2_Click()
{
    startup::Settings& s = state_.settings;
    for (int i = 0; i < 3; ++i) {
        if (Option1[i]->isChecked()) {
            s.carheures = static_cast<std::int16_t>(i);
            break;
        }
    }
    if (Text1->text().isEmpty())
        Text1->setText(QString::fromLatin1(sound::kBeepSound));
    s.sonheures = fieldBytes(*Text1);

    // The half-hour and quarter sounds: a ticked box with an empty field plays the beep; the
    // field is stored whether its box is ticked or not.
    const auto takeBoxAndSound = [](QCheckBox* box, QLineEdit* field, std::int16_t& flag,
                                    std::string& sound) {
        flag = box->isChecked() ? 1 : 0;
        if (box->isChecked() && field->text().isEmpty())
            field->setText(QString::fromLatin1(sound::kBeepSound));
        sound = fieldBytes(*field);
    };
    takeBoxAndSound(Check1, Text2, s.cardemis, s.sondemis);
    takeBoxAndSound(Check2, Text3, s.carquarts, s.sonquarts);

    s.actifs = Check3->isChecked() ? 1 : 0;
    quiet_->take(s);
    state_.services.sound.setVolume(s.volume);

    // A save that did not reach the file keeps the window and its edits: the user may try again
    // or cancel, knowing.
    if (!startup::WriteConfiguration(s)) {
        ReportFailedSave(state_);
        return;
    }
    backToWelcome();
}

void Form1::backToWelcome()
{
    state_.forms.show(FormId::Form4);
    state_.forms.unload(FormId::Form1);
}

void Form1::showStartButtons(bool entryFound)
{
    Command4->setVisible(!entryFound);
    Command5->setVisible(entryFound);
}

// The buttons follow what win.ini now holds; anything that went wrong on the way is said.
void Form1::Command4_Click()
{
    const startentry::EntryChange change = startentry::AddStartEntry();
    if (change.listWritten)
        showStartButtons(true);
    if (!change.succeeded())
        state_.services.messageBox.show("erreur !", classic::MB_OK, "");
}

void Form1::Command5_Click()
{
    const startentry::EntryChange change = startentry::RemoveStartEntry();
    if (change.listWritten)
        showStartButtons(false);
    if (!change.succeeded())
        state_.services.messageBox.show("erreur !", classic::MB_OK, "");
}

} // namespace windows
