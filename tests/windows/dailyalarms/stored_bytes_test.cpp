// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "startup/state.h"

namespace {

// Checks that alarm names and sound paths pass through the window without a change to their stored
// bytes, and that a failed write leaves the alarm table as it was. Each test opens the window over
// a settings text, works on the frames through the fixture's controls and clicks Modify. It then
// compares what the frames show with what the table, and in the first test the settings file,
// holds.
struct StoredText {
    const char* description;
    std::string bytes; // as the settings file holds them
    QString shown; // as the frame shows them
};

const std::vector<StoredText>& storedTexts()
{
    // Bytes that form valid UTF-8 are read as such; the others are read one byte at a time. In the
    // Western code page 0x9c is œ and 0x80 is €, and the lone 0xc3 of the cut-short text becomes
    // Ã.
    static const std::vector<StoredText> texts = {
        {"Latin-1", "R\xe9veil", QStringLiteral("Réveil")},
        {"Western code page", "C\x9cur \x80", QStringLiteral("Cœur €")},
        {"UTF-8", "Caf\xc3\xa9", QStringLiteral("Café")},
        {"UTF-8 cut short", "Caf\xc3", QStringLiteral("CafÃ")},
    };
    return texts;
}

} // namespace

TEST_F(DailyAlarmsTest, UnchangedModifyWritesNameAndSoundBackByteForByte)
{
    const std::vector<StoredText>& texts = storedTexts();
    std::string keys;
    // n is the alarm's number, while its frame is n - 1 because the window opens at scroll value
    // 0. Four alarms fill the four frames, so no scrolling is needed. Using n as the hour gives
    // each alarm its own list item.
    for (int n = 1; n <= 4; ++n) {
        const std::string& bytes = texts[n - 1].bytes;
        keys += alarmKeys(n, bytes, n, 0, true, false, "/s/" + bytes + ".wav");
    }
    open(keys);
    for (int n = 1; n <= 4; ++n) {
        const StoredText& c = texts[n - 1];
        SCOPED_TRACE(c.description);
        EXPECT_EQ(nom(n - 1).text(), c.shown);
        EXPECT_EQ(sound(n - 1).text(), "/s/" + c.shown + ".wav");
        modify(n - 1).click();
        const std::string k = std::to_string(n);
        const std::string file = settingsFile();
        // The line breaks on both sides make the match cover the whole line, so a value with extra
        // bytes after it would not be found.
        EXPECT_NE(file.find("\nNomAlarm" + k + "=" + c.bytes + "\n"), std::string::npos) << file;
        EXPECT_NE(file.find("\nSonAlarm" + k + "=/s/" + c.bytes + ".wav\n"), std::string::npos)
            << file;
        EXPECT_EQ(state.alarms[n].nom, c.bytes);
    }
    EXPECT_TRUE(program.box.shown.empty());

    // The list finds an alarm by its stored name, whatever the encoding.
    const QStringList items = [this] {
        QStringList shown;
        for (int i = 0; i < list().count(); ++i)
            shown << list().itemText(i);
        return shown;
    }();
    const int item = static_cast<int>(items.indexOf("04-00  " + texts[3].shown));
    ASSERT_GE(item, 0) << items.join('|').toStdString();
    choose(item);
    // A choice scrolls to the alarm's number less one, here 4 - 1 = 3, although alarm 4 was
    // already in the last frame at value 0.
    EXPECT_EQ(scrollBar().value(), 3);
}

TEST_F(DailyAlarmsTest, EditedNameIsStoredAsUtf8BesideAnUntouchedLatin1Sound)
{
    open(alarmKeys(1, "R\xe9veil", 7, 0, true, false, "/s/r\xe9veil.wav"));
    nom(0).setText(QStringLiteral("Réveillon"));
    modify(0).click();
    // Only the edited field is encoded anew: é becomes the two bytes c3 a9 in the name, while the
    // sound keeps its single e9. Encoding the sound too would change the bytes of its path.
    EXPECT_EQ(state.alarms[1].nom, "R\xc3\xa9veillon");
    EXPECT_EQ(state.alarms[1].son, "/s/r\xe9veil.wav");
}

TEST_F(DailyAlarmsTest, FailedSaveOrDeleteSaysSoOnceAndKeepsTheFrameAndTheTable)
{
    struct Case {
        const char* description;
        std::int16_t langue;
        bool deleting;
        std::vector<std::string> boxes;
        FrameView frameAfter;
    };
    // After a failed save the frame holds what was typed. After a failed delete it shows an
    // emptied alarm, although the table and the list still hold Tea.
    const std::vector<Case> cases = {
        {"save, English",
         0,
         false,
         {"Error: the settings could not be saved!"},
         {"#1", "Lunch", "12", "30", false, true, "beep"}},
        {"delete, French",
         1,
         true,
         {"Supprimer l'alarme / Delete the alarm ?",
          "Erreur : les réglages n'ont pas pu être enregistrés !"},
         {"#1", "", "0", "0", false, false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        testenv::resetSettings();
        // The cases share one fixture, so boxes left from the case before would otherwise turn up
        // in boxTexts().
        program.box.shown.clear();
        open(alarmKeys(1, "Tea", 16, 0));
        // Set after the window is open, so the message has to follow the language in force when
        // Modify is clicked.
        state.settings.langue = c.langue;
        testenv::blockSettingsWrites();
        if (c.deleting) {
            nom(0).clear();
            program.box.answers = {classic::IDYES};
        } else {
            edit(0, "Lunch", "12", "30");
        }
        modify(0).click();
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_TRUE(state.forms.isLoaded(startup::FormId::Form6));
        EXPECT_EQ(frame(0), c.frameAfter);
        EXPECT_EQ(state.alarms[1].nom, "Tea");
        EXPECT_EQ(listItems(), std::vector<std::string>{"16-00  Tea"});
        state.forms.unload(startup::FormId::Form6);
        // No event loop runs here, so a deleteLater left pending by unload would wait. Sending
        // these events now finishes it before the next case opens its own window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
