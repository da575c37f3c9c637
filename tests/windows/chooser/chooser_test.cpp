// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "../sound_windows_fixture.h"
#include "accessible.h"

#include "base/program.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using soundwindows::WindowTest;
using startup::FormId;

namespace {

// A folder of sounds as a person keeps them: names in any case, other files beside them.
struct Chooser : WindowTest {
    // The folder lies below the test root's home directory, so it can be reached from both "/" and
    // the home place in the drive list.
    std::filesystem::path sons = testenv::root() / "home" / "sons";
    windows::Form2* form = nullptr;

    Chooser()
    {
        // Three names belong in the file list. The other four must stay out: another ending, a
        // hidden file, a name that is "wav" without a dot, and a file one folder down.
        for (const char* name : {"DING.WAV", "chime.wav", "Tune.Mid", "notes.txt", ".hidden.wav",
                                 "wav", "sub/deep.wav"})
            soundwindows::writeSoundFile(sons / name);
        // This has to come before open(), because the chooser starts on the folder that is current
        // when it opens.
        base::setCurrentFolder(sons);
    }
    // The accessors below dereference form, so open() must run before they do. Once OK or Cancel
    // has unloaded Form2 the pointer is stale, and open() must be called again before the next
    // access.
    windows::Form2& open()
    {
        form = &chooser();
        return *form;
    }
    QComboBox& drives() { return child<QComboBox>(*form, "Drive1"); }
    windows::FolderList& folders() { return child<windows::FolderList>(*form, "Dir1"); }
    windows::SoundFileList& files() { return child<windows::SoundFileList>(*form, "File1"); }
    QRadioButton& beepMode() { return child<QRadioButton>(*form, "Option1(1)"); }
    QRadioButton& fileMode() { return child<QRadioButton>(*form, "Option1(0)"); }
    // Clicks the button with this object name. After Command1 or Command2 the window may be gone,
    // so callers then check loaded() or the receiving window instead of touching form.
    void press(const char* name)
    {
        QTest::mouseClick(&child<QPushButton>(*form, name), Qt::LeftButton);
    }
    // Exactly one row must match, since first() on an empty result has nothing to return. A failed
    // ASSERT leaves this helper alone, and the calling test carries on with the old selection.
    void select(const QString& name)
    {
        const auto found = files().findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        files().setCurrentItem(found.first());
    }
    // The names come in row order, so comparing the result also checks how the list is sorted.
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < files().count(); ++i)
            names << files().item(i)->text();
        return names;
    }
    // Looks a place up by the path stored with the item, not by its label, which changes with the
    // language. Gives -1 when no place has that path.
    int placeIndex(const QString& path) { return drives().findData(path); }
};

TEST_F(Chooser, OpensOnTheCurrentFolderListingWavAndMidInAnyCase)
{
    open();
    EXPECT_EQ(folders().path().native(), sons.native());
    EXPECT_EQ(files().folder().native(), sons.native());
    // The order ignores case: plain byte order would put "DING.WAV" before "chime.wav".
    EXPECT_EQ(listed(), QStringList({"chime.wav", "DING.WAV", "Tune.Mid"}));
    EXPECT_TRUE(fileMode().isChecked());
    // The folder list shows the way down from the root, then the subfolders.
    EXPECT_EQ(folders().currentItem()->text(0), "sons");
    // One child means that the files of the folder stay out of the tree: "sub" is its one
    // subfolder.
    ASSERT_EQ(folders().currentItem()->childCount(), 1);
    EXPECT_EQ(folders().currentItem()->child(0)->text(0), "sub");
    // The drive list offers the root and the home folder, and shows the home folder's place.
    EXPECT_EQ(placeIndex("/"), 0);
    // The folder lies under "/" as well as under home, and the nearer of the two places is the one
    // shown.
    EXPECT_EQ(drives().currentIndex(), placeIndex(QDir::homePath()));
}

TEST_F(Chooser, TheListsAreNamedInTheWindowsLanguage)
{
    // The place and the folder lists also say which place and folder they show.
    const QString folder = QString::fromStdString(sons.native());
    for (const auto& [langue, names] :
         {std::pair<std::int16_t, QStringList>{
              0, {"Places, Home", "Folders, " + folder, "Sound files", "Folders"}},
          std::pair<std::int16_t, QStringList>{1,
                                               {"Emplacements, Dossier personnel",
                                                "Dossiers, " + folder, "Fichiers son",
                                                "Dossiers"}}}) {
        // The language is set before the window is built, and the unload at the end of the round
        // makes the next open() build a new one in the other language.
        state.settings.langue = langue;
        open();
        // Four names in a fixed order: drive list, folder list, file list, then the heading of the
        // folder tree. The heading is the bare word, without the path that the folder list's
        // accessible name carries.
        EXPECT_EQ(QStringList({accessible::called(drives()), accessible::name(folders()),
                               accessible::name(files()), folders().headerItem()->text(0)}),
                  names);
        state.forms.unload(FormId::Form2);
    }
}

TEST_F(Chooser, OpeningAFolderMovesBothLists)
{
    open();
    // The activation signal is emitted by hand on "sub", the first child of the current folder, so
    // the test doesn't depend on which mouse gesture activates an item.
    emit folders().itemActivated(folders().currentItem()->child(0), 0);
    EXPECT_EQ(folders().path().native(), (sons / "sub").native());
    EXPECT_EQ(listed(), QStringList({"deep.wav"}));
    select("deep.wav");
    // The alarms window has to be loaded before OK is pressed, as it is the one that receives the
    // path. Slot 1 then turns up as entry 1 of alarmFields.
    state.forms.load(FormId::Form6);
    state.SoundRequester = startup::SoundRequesterWindow::DailyAlarms;
    state.SoundSlot = 1;
    press("Command1");
    EXPECT_EQ(alarmFields[1], (sons / "sub" / "deep.wav").native());
}

TEST_F(Chooser, NamesInAnyEncodingAreListedReadablyAndPlayedByTheirOwnBytes)
{
    // The byte E9 is é in Latin-1 but not valid UTF-8 here, while the second file spells é as the
    // UTF-8 pair C3 A9. One folder thus holds names in both encodings.
    const std::filesystem::path latin = sons / "vieux \xe9t\xe9";
    soundwindows::writeSoundFile(latin / "r\xe9veil.wav");
    soundwindows::writeSoundFile(latin / "caf\xc3\xa9.mid");
    open();
    ASSERT_EQ(folders().currentItem()->childCount(), 2);
    // The subfolders are sorted, so "sub" is child 0 and the Latin-1 folder is child 1.
    QTreeWidgetItem* old = folders().currentItem()->child(1);
    EXPECT_EQ(old->text(0), "vieux été");
    emit folders().itemActivated(old, 0);
    EXPECT_EQ(folders().path().native(), latin.native());
    EXPECT_EQ(folders().currentItem()->text(0), "vieux été");
    EXPECT_EQ(listed(), QStringList({"café.mid", "réveil.wav"}));

    // The row is found by its readable text, yet the sound call below must carry the single byte
    // E9. Turning the shown text back into UTF-8 would name a file that doesn't exist.
    select("réveil.wav");
    press("Command3");
    const std::string picked = (latin / "r\xe9veil.wav").native();
    EXPECT_EQ(program.sound.calls.back(), "wave:" + picked);

    // Picked for the configuration window: shown readably there, stored as the same bytes.
    auto& config = this->config();
    state.SoundRequester = startup::SoundRequesterWindow::Configuration;
    state.SoundSlot = 1;
    press("Command1");
    EXPECT_EQ(child<QLineEdit>(config, "Text1").text(), windows::toQt(picked));
    // Command2 of the configuration window takes the field over into the settings and writes them
    // out, so the same bytes are checked in memory and in the settings file.
    QTest::mouseClick(&child<QPushButton>(config, "Command2"), Qt::LeftButton);
    EXPECT_EQ(state.settings.sonheures, picked);
    EXPECT_NE(testenv::readFile("zvq123.ini").find("sonheures=" + picked + "\n"),
              std::string::npos);
}

TEST_F(Chooser, DeliversToTheFieldNamedWhenOkIsPressed)
{
    constexpr auto Config = startup::SoundRequesterWindow::Configuration;
    constexpr auto Alarms = startup::SoundRequesterWindow::DailyAlarms;
    constexpr auto None = startup::SoundRequesterWindow::None;
    struct Case {
        startup::SoundRequesterWindow requester;
        std::int16_t slot;
        const char* configField; // nullptr: no field of the configuration window changes
        int alarmFrame; // -1: no frame of the alarms window changes
    };
    // Configuration slots 1 to 3 lead to Text1 to Text3, and slots 0 and 4 lie outside that range
    // and change nothing. The alarms slots count from 0. With None as requester the result still
    // goes to the alarms window, here to frame 2.
    const Case cases[] = {
        {Config, 1, "Text1", -1}, {Config, 2, "Text2", -1}, {Config, 3, "Text3", -1},
        {Config, 0, nullptr, -1}, {Config, 4, nullptr, -1}, {Alarms, 0, nullptr, 0},
        {Alarms, 3, nullptr, 3},  {None, 2, nullptr, 2},
    };
    const std::string expected = (sons / "DING.WAV").string();
    for (const Case& c : cases) {
        alarmFields.clear();
        state.settings.cardemis = 1; // shows the quarter field too
        auto& config = this->config();
        state.forms.load(FormId::Form6);
        open();
        select("DING.WAV");
        // Requester and slot are set after the file is chosen, just before OK, so the test holds
        // only if they are read at the moment OK is pressed.
        state.SoundRequester = c.requester;
        state.SoundSlot = c.slot;
        press("Command1");
        EXPECT_FALSE(loaded(FormId::Form2));
        for (const char* field : {"Text1", "Text2", "Text3"}) {
            const std::string now = child<QLineEdit>(config, field).text().toStdString();
            // The && binds tighter than the ?:, so the one field named by the case must hold the
            // path and the other two must still hold "beep".
            EXPECT_EQ(now, c.configField && std::string(field) == c.configField ? expected : "beep")
                << static_cast<int>(c.requester) << "/" << c.slot << " " << field;
        }
        // The whole map is compared, so a path that also landed in a second frame would fail the
        // test.
        if (c.alarmFrame >= 0)
            EXPECT_EQ(alarmFields, (std::map<int, std::string>{{c.alarmFrame, expected}}));
        else
            EXPECT_TRUE(alarmFields.empty());
        // Unloading the configuration window makes the next round start with fresh fields, all
        // "beep" again, instead of the path delivered in this one.
        state.forms.unload(FormId::Form1);
    }
}

// From the keyboard alone: the file list the window opens on has its first file chosen, so
// Return takes that file; Return on a folder opens the folder and nothing
// more.
TEST_F(Chooser, TheKeyboardFindsAChosenFileAndEnterOnAFolderOnlyOpensIt)
{
    // Loaded first, so that there is a window to take the path when Return presses OK at the end
    // of the test.
    auto& config = this->config();
    open();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_EQ(QApplication::focusWidget(), &files());
    EXPECT_EQ(files().fileName(), "chime.wav");

    folders().setFocus();
    // Moving the current item to "sub" doesn't open it; the Return that follows does. Had that key
    // also reached the OK button, the chooser would have closed or shown a box.
    folders().setCurrentItem(folders().currentItem()->child(0));
    QTest::keyClick(&folders(), Qt::Key_Return);
    EXPECT_EQ(folders().path().native(), (sons / "sub").native());
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_TRUE(loaded(FormId::Form2));

    state.SoundRequester = startup::SoundRequesterWindow::Configuration;
    state.SoundSlot = 1;
    QTest::keyClick(&files(), Qt::Key_Tab, Qt::ShiftModifier); // away and back, as a person
    files().setFocus();
    // Opening "sub" filled the file list anew, and its first file is chosen once the focus is
    // back, without an arrow key being pressed.
    EXPECT_EQ(files().fileName(), "deep.wav");
    QTest::keyClick(&files(), Qt::Key_Return);
    EXPECT_FALSE(loaded(FormId::Form2));
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_EQ(child<QLineEdit>(config, "Text1").text().toStdString(),
              (sons / "sub" / "deep.wav").string());
}

TEST_F(Chooser, ResultForAWindowThatHasGoneIsDroppedQuietly)
{
    open();
    select("DING.WAV");
    // The configuration window is named as the requester but was not loaded. OK must neither load
    // it nor complain, and still closes the chooser.
    state.SoundRequester = startup::SoundRequesterWindow::Configuration;
    state.SoundSlot = 1;
    press("Command1");
    EXPECT_FALSE(loaded(FormId::Form2));
    EXPECT_FALSE(loaded(FormId::Form1));
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_TRUE(program.ended); // nothing else was loaded, so the program ends as usual
}

TEST_F(Chooser, BeepModeGreysTheListsAndWinsOverASelection)
{
    open();
    select("Tune.Mid");
    QTest::mouseClick(&beepMode(), Qt::LeftButton);
    EXPECT_FALSE(fileMode().isChecked());
    EXPECT_FALSE(drives().isEnabled());
    EXPECT_FALSE(folders().isEnabled());
    EXPECT_FALSE(files().isEnabled());
    press("Command3");
    // The exact list shows that "beep" was the one sound played, although "Tune.Mid" is still
    // selected in the greyed list.
    EXPECT_EQ(program.sound.calls, std::vector<std::string>{"beep"});

    QTest::mouseClick(&fileMode(), Qt::LeftButton);
    EXPECT_TRUE(files().isEnabled());
    // Greying the lists keeps the selection, so going back to file mode finds the same file
    // chosen.
    EXPECT_EQ(files().fileName(), "Tune.Mid");
    QTest::mouseClick(&beepMode(), Qt::LeftButton);

    state.SoundRequester = startup::SoundRequesterWindow::DailyAlarms;
    state.SoundSlot = 0;
    state.forms.load(FormId::Form6);
    press("Command1");
    EXPECT_EQ(alarmFields, (std::map<int, std::string>{{0, "beep"}}));
}

TEST_F(Chooser, BeepModeNeedsNoSelection)
{
    open();
    state.forms.load(FormId::Form6);
    state.SoundRequester = startup::SoundRequesterWindow::DailyAlarms;
    state.SoundSlot = 3;
    QTest::mouseClick(&beepMode(), Qt::LeftButton);
    press("Command1");
    EXPECT_TRUE(program.box.shown.empty());
    EXPECT_EQ(alarmFields, (std::map<int, std::string>{{3, "beep"}}));
}

TEST_F(Chooser, FileModeWithoutSelectionAsksForAFileAndPlaysNothing)
{
    open();
    // clearSelection() removes the highlight but leaves the current row in place. The chooser must
    // therefore go by what is selected, not by what is current.
    files().clearSelection(); // the list opens on its first file, chosen
    press("Command3");
    EXPECT_TRUE(program.sound.calls.empty());
    // Play without a file stays silent; the box that asks for one comes from OK alone.
    EXPECT_TRUE(program.box.shown.empty());

    press("Command1");
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Vous devez sélectionner un fichier !");
    EXPECT_EQ(program.box.shown[0].style, 0);
    EXPECT_TRUE(loaded(FormId::Form2));
}

TEST_F(Chooser, PlayAndCancelStopTheMidiButLeaveTheWave)
{
    open();
    select("Tune.Mid");
    press("Command3");
    const std::string midi = (sons / "Tune.Mid").string();
    ASSERT_FALSE(program.sound.calls.empty());
    // Opening the MIDI file under the alias "sequence" comes first, and later calls refer to that
    // alias. The path is quoted, so blanks in it do no harm.
    EXPECT_EQ(program.sound.calls[0], "mci:open \"" + midi + "\" alias sequence");
    select("DING.WAV");
    press("Command3");
    EXPECT_EQ(program.sound.calls.back(), "wave:" + (sons / "DING.WAV").string());

    // Emptied so that the final check sees just what Cancel does: one close of the MIDI alias and
    // no call that touches the wave.
    program.sound.calls.clear();
    press("Command2");
    EXPECT_FALSE(loaded(FormId::Form2));
    EXPECT_EQ(program.sound.calls, std::vector<std::string>{"mci:close sequence"});
}

// A file that holds no sound, or one gone since the list was read, plays nothing: Play says so
// in the window's language, and OK asks whether to keep it.
TEST_F(Chooser, AFileThatCannotPlayIsToldOfAndKeptOnlyWhenTheUserSaysSo)
{
    // The ending gets this file into the list, but its content is plain text, so the check has to
    // look inside the file and not just at its name.
    testenv::writeFile(sons / "letter.wav", "Dear all,");
    struct Case {
        std::int16_t langue;
        const char* file;
        bool deleted;
        int answer;
        std::string told;
    };
    const std::string letter = (sons / "letter.wav").string();
    const std::string gone = (sons / "chime.wav").string();
    const Case cases[] = {
        {0, "letter.wav", false, classic::IDNO,
         "The file " + letter + " cannot be played: it holds no WAV or MIDI sound."},
        {1, "letter.wav", false, classic::IDYES,
         "Le fichier " + letter
             + " ne peut pas être joué : il ne contient pas de son WAV ou "
               "MIDI."},
        {0, "chime.wav", true, classic::IDYES, "The sound file " + gone + " cannot be found."},
        {7, "chime.wav", true, classic::IDNO, "Le fichier son " + gone + " est introuvable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        state.settings.langue = c.langue;
        program.box.shown.clear();
        program.sound.calls.clear();
        alarmFields.clear();
        open();
        select(c.file);
        // Removed after it was selected, so the list still shows a file that is no longer on disk.
        if (c.deleted)
            std::filesystem::remove(sons / c.file);
        press("Command3");
        EXPECT_TRUE(program.sound.calls.empty());
        // The boxes are not cleared between Play and OK: Play leaves one, and OK brings the count
        // to two with its question at index 1.
        ASSERT_EQ(program.box.shown.size(), 1u);
        EXPECT_EQ(program.box.shown[0].text, c.told);
        EXPECT_EQ(program.box.shown[0].style, classic::MB_OK | classic::MB_ICONEXCLAMATION);

        state.forms.load(FormId::Form6);
        state.SoundRequester = startup::SoundRequesterWindow::DailyAlarms;
        state.SoundSlot = 2;
        program.box.answers = {c.answer};
        press("Command1");
        ASSERT_EQ(program.box.shown.size(), 2u);
        EXPECT_TRUE(program.box.shown[1].text.starts_with(c.told + "\n\n"));
        EXPECT_TRUE(program.box.shown[1].text.ends_with(c.langue == 0 ? "Keep it all the same?"
                                                                      : "Le garder quand même ?"));
        EXPECT_EQ(program.box.shown[1].style, classic::MB_YESNO | classic::MB_ICONQUESTION);
        const bool kept = c.answer == classic::IDYES;
        // Yes delivers the path and closes the chooser. No leaves it open for another choice and
        // delivers nothing.
        EXPECT_EQ(loaded(FormId::Form2), !kept);
        if (kept)
            EXPECT_EQ(alarmFields, (std::map<int, std::string>{{2, (sons / c.file).string()}}));
        else
            EXPECT_TRUE(alarmFields.empty());
        state.forms.unload(FormId::Form2);
        state.forms.unload(FormId::Form6);
        // The next case may pick the same file, as the last two do with "chime.wav", so it must be
        // there again before the chooser lists the folder.
        if (c.deleted)
            soundwindows::writeSoundFile(sons / c.file);
    }
}

TEST_F(Chooser, PlaceThatCannotBeReadSaysNoDiskAndKeepsTheLists)
{
    const auto elsewhere = testenv::root() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // Starting outside the home folder makes the later choice of home a real change:
    // setCurrentIndex() on the index already shown emits no signal, and nothing would be tested.
    base::setCurrentFolder(elsewhere);
    open();
    const int home = placeIndex(QDir::homePath());
    ASSERT_GE(home, 0);
    std::filesystem::remove_all(testenv::root() / "home"); // as a disk taken out

    drives().setCurrentIndex(home);
    ASSERT_EQ(program.box.shown.size(), 1u);
    EXPECT_EQ(program.box.shown[0].text, "Il n'y a pas de disque dans le lecteur !");
    EXPECT_EQ(program.box.shown[0].style, 0);
    // The drive list stays on the place that failed, while the folder list keeps the last folder
    // that could be read. Choosing "/" afterwards works as usual.
    EXPECT_EQ(drives().currentIndex(), home);
    EXPECT_EQ(folders().path().native(), elsewhere.native());

    drives().setCurrentIndex(placeIndex("/"));
    EXPECT_EQ(folders().path().native(), "/");
    EXPECT_EQ(files().folder().native(), "/");
}

TEST_F(Chooser, CaptionsFollowTheLanguage)
{
    struct Case {
        std::int16_t langue;
        const char *title, *file, *beep, *cancel, *play;
    };
    // 0 is English and 1 is French. With 7, which is neither, the window keeps the texts it was
    // designed with: French, without the & that marks a shortcut letter.
    const Case cases[] = {
        {0, "Choose your sound-file...", "Sound-&file WAV/MID", "System &Beep", "&Cancel",
         "Play the &sound"},
        {1, "Choisissez votre fichier son...", "&Fichier son WAV/MID", "&Beep système normal",
         "&Annuler", "Ecouter le &son"},
        {7, "Choisissez votre fichier son...", "Fichier son *.wav ou *.mid", "Beep système normal",
         "Annuler", "Ecouter le son"},
    };
    for (const Case& c : cases) {
        state.settings.langue = c.langue;
        open();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(fileMode().text(), QString::fromUtf8(c.file));
        EXPECT_EQ(beepMode().text(), QString::fromUtf8(c.beep));
        EXPECT_EQ(child<QPushButton>(*form, "Command2").text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(child<QPushButton>(*form, "Command3").text(), QString::fromUtf8(c.play));
        EXPECT_EQ(child<QPushButton>(*form, "Command1").text(), "OK");
        // Cancel closes the window, so the next round builds a new one that reads the new
        // language.
        press("Command2");
    }
}

} // namespace
