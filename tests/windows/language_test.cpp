// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "windows/chooser.h"
#include "windows/common.h"
#include "windows/configuration.h"
#include "windows/dailyalarms.h"
#include "windows/tray.h"
#include "windows/welcome.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using startup::FormId;
using windows::Language;

// Checks that the language number in the settings gives the same language wherever text is shown.
// The first test puts numbers through languageOf and Caption alone. The second sets a number that
// names no language, builds the real windows and the panel icon over a FakeProgram, and reads
// their texts and the failed-save message back. Controls are found by object name, after their
// form has been shown.
TEST(LanguageRule, EnglishOnlyForZeroFrenchForEveryOtherValue)
{
    struct Case {
        std::int16_t langue;
        Language language;
        const char* text;
    };
    // languageOf keeps Design apart from French, although both pick the second text of a Caption.
    // Negative numbers and the largest 16-bit value land there too, so no number is left without a
    // text.
    for (const Case& c : {Case{0, Language::English, "yes"}, Case{1, Language::French, "oui"},
                          Case{2, Language::Design, "oui"}, Case{-1, Language::Design, "oui"},
                          Case{32767, Language::Design, "oui"}}) {
        EXPECT_EQ(windows::languageOf(c.langue), c.language) << c.langue;
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        EXPECT_STREQ((windows::Caption{"yes", "oui"}.in(c.langue)), c.text) << c.langue;
    }
}

// A hand-edited langue=2 once gave French places in the chooser beside an English panel menu.
// Every window, the chooser's places, the panel icon and the messages now speak one language:
// the designs' French.
TEST(LanguageRule, AValueThatNamesNoLanguageGivesFrenchEverywhere)
{
    fakes::FakeProgram program;
    startup::ProgramState& state = program.state;
    state.settings.langue = 2;
    state.settings.sonheures = state.settings.sondemis = state.settings.sonquarts = "beep";
    state.forms.setFactory(FormId::Form1, [&] { return std::make_unique<windows::Form1>(state); });
    state.forms.setFactory(FormId::Form2, [&] { return std::make_unique<windows::Form2>(state); });
    state.forms.setFactory(FormId::Form4, [&] { return std::make_unique<windows::Form4>(state); });
    state.forms.setFactory(FormId::Form6, [&] { return std::make_unique<windows::Form6>(state); });
    // Each call shows the form before searching it, so the tests below need no opening step. The
    // return type is spelled out because a lambda would otherwise return by value, and a QObject
    // cannot be copied.
    const auto child = [&state](FormId id, const char* name) -> QObject& {
        auto* found = state.forms.show(id).object().findChild<QObject*>(name);
        if (!found)
            throw std::runtime_error(std::string("no control ") + name);
        return *found;
    };
    // Check boxes, radio buttons and push buttons all match the first cast. Anything that is
    // neither button nor action must be a label, since the last cast is not checked for null.
    const auto text = [&child](FormId id, const char* name) {
        QObject& control = child(id, name);
        if (auto* button = qobject_cast<QAbstractButton*>(&control))
            return button->text();
        if (auto* action = qobject_cast<QAction*>(&control))
            return action->text();
        return qobject_cast<QLabel*>(&control)->text();
    };

    EXPECT_EQ(text(FormId::Form4, "Command2"), "Lancer Horlobronzix");
    EXPECT_EQ(text(FormId::Form1, "Check3"),
              "Cochez cette case pour désactiver temporairement Horlobronzix");
    EXPECT_EQ(text(FormId::Form1, "Check6"), "Suivre le mode « Ne pas déranger » du bureau");
    EXPECT_EQ(text(FormId::Form1, "changer"), "Changer le son");
    EXPECT_EQ(text(FormId::Form6, "Command1(0)"), "Modifier");
    EXPECT_EQ(text(FormId::Form2, "Option1(1)"), "Beep système normal");
    // A cast to a reference throws std::bad_cast if the control is no combo box, so the checks
    // below never work on a wrong type.
    auto& places = dynamic_cast<QComboBox&>(child(FormId::Form2, "Drive1"));
    EXPECT_EQ(places.itemText(0), "Ordinateur");
    EXPECT_EQ(places.itemText(1), "Dossier personnel");

    // Declared before the icon so that it is destroyed after it. The icon goes with its engine,
    // and an engine destroyed first would try to delete an object that lives on the stack.
    QObject engine;
    windows::PanelIcon icon(
        state, [] {}, engine);
    EXPECT_EQ(icon.menu().actions().value(0)->text(), "Arrêter Horlobronzix…");
    // Only the start is compared, because a time follows it and this test sets no clock.
    EXPECT_TRUE(icon.toolTip().startsWith("Horlobronzix\nProchain carillon"))
        << icon.toolTip().toStdString();

    windows::ReportFailedSave(state);
    // Exactly one box also shows that opening the windows above raised none, and it guards the
    // index in the next check.
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Erreur : les réglages n'ont pas pu être enregistrés !");
}
