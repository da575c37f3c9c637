// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/program.h"
#include "fakes.h"
#include "private_env.h"
#include "windows/about.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using startup::FormId;
using windows::AboutClock;
using windows::Line;

namespace {

// Checks the About window at three levels: the clock's hand geometry alone, the reading of the
// readme with its size limits, and the whole window in a fake program. The geometry tests give
// AboutClock a time and compare the free ends of its lines with worked-out coordinates. The window
// tests open Form5 through the program's form table, with a counting stub in place of Form4, and
// set the fake clock by hand. One more test looks at the real readme and pictures in the program's
// binary folder.
struct HandCase {
    base::TimeOfDay time;
    QPoint hour;
    QPoint minute; // (-1, -1): not checked
    QPoint second;
};

// X1, Y1 is the end that moves; X2, Y2 is the pivot.
QPoint freeEnd(const Line& line) { return {int(line.X1), int(line.Y1)}; }

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The hour hand is designed from its pivot (1395, 1365) to (2160, 1350), 765 across and 15 up,
// hence a length of about 765.147.
TEST(AboutClockTest, LengthsComeFromTheDesign)
{
    const AboutClock clock;
    EXPECT_NEAR(clock.HandLength[1], std::sqrt(765.0 * 765 + 15 * 15), 1e-9);
    EXPECT_DOUBLE_EQ(clock.HandLength[2], 1200);
    EXPECT_NEAR(clock.HandLength[3], 1046.566, 1e-3);
}

// Coordinates are floored, not rounded. At 9:00 the hour hand ends at 1395 - 765.147 = 629.85, so
// 629, while at 3:00 it ends at 2160.147, so 2160. At 12:00 the table wants 1394 where 0:00 has
// 1395, as floor drops a value a hair below 1395 by a whole unit. At 14:05:09 the hour hand stands
// at 62.5 degrees, counting minutes but not seconds; the minute hand stands at 30.9, counting the
// seconds too.
TEST(AboutClockTest, FreeEndsFollowTheTimeWithFloor)
{
    const QPoint unchecked(-1, -1);
    for (const HandCase& c : {
             HandCase{{3, 0, 0}, {2160, 1365}, {1395, 165}, {1380, 333}},
             HandCase{{15, 0, 0}, {2160, 1365}, unchecked, unchecked},
             HandCase{{9, 0, 0}, {629, 1365}, unchecked, unchecked}, // 766 left, 765 right
             HandCase{{0, 0, 0}, {1395, 599}, unchecked, unchecked},
             HandCase{{12, 0, 0}, {1394, 599}, unchecked, unchecked},
             HandCase{{12, 30, 0}, {1593, 625}, {1395, 2565}, unchecked}, // half past twelve
             HandCase{{14, 5, 9}, {2073, 1011}, {2011, 335}, {2226, 764}},
         }) {
        // A fresh clock per row, so no row depends on where the last one left the hands.
        AboutClock clock;
        clock.showTime(c.time);
        const std::string at = std::to_string(c.time.hour) + ":" + std::to_string(c.time.minute);
        EXPECT_EQ(freeEnd(clock.Line1), c.hour) << at;
        if (c.minute != unchecked) {
            EXPECT_EQ(freeEnd(clock.Line2), c.minute) << at;
        }
        if (c.second != unchecked) {
            EXPECT_EQ(freeEnd(clock.Line3), c.second) << at;
        }
        EXPECT_EQ(clock.Line1.X2, 1395);
        EXPECT_EQ(clock.Line3.Y2, 1380) << "pivots never move";
    }
}

// The drawn ends are floored, so a length measured again from them would drift over many updates.
// After 515 updates, 3:00 must still give the same end as on a new clock.
TEST(AboutClockTest, RoundedEndsNeverShortenTheHands)
{
    AboutClock clock;
    for (int s = 0; s < 3600; s += 7)
        clock.showTime({s / 60 % 24, s / 60, s % 60});
    clock.showTime({3, 0, 0});
    EXPECT_EQ(freeEnd(clock.Line1), QPoint(2160, 1365));
}

// The last byte is always dropped: a one-byte file shows as empty text, which is not the error an
// empty file gives. The limit counts the whole file, so 32768 bytes pass and show 32767, and one
// byte more is an error.
TEST(ReadTextFileTest, ReadsAllButTheLastByteWithinTheLimits)
{
    struct ReadCase {
        const char* what;
        std::string content; // empty with missing: no file at all
        bool missing;
        std::string shown;
    };
    const std::string big(32768, 'a');
    const std::string error = windows::kReadmeError;
    for (const ReadCase& c : {
             ReadCase{"32768 bytes", big, false, big.substr(0, 32767)},
             ReadCase{"32769 bytes", big + "b", false, error},
             ReadCase{"empty", "", false, error},
             ReadCase{"one byte", "x", false, ""},
             ReadCase{"missing", "", true, error},
             ReadCase{"line break at the end", "Bonjour\r\nHello\r\n", false, "Bonjour\r\nHello\r"},
             ReadCase{"UTF-8", "\xC3\xA9t\xC3\xA9\n", false, "\xC3\xA9t\xC3\xA9"},
         }) {
        const auto folder = testenv::root() / "prog";
        // Cleared for each row, or the missing case would find the previous row's file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (!c.missing)
            testenv::writeFile(folder / "lisezmoi.txt", c.content);
        EXPECT_EQ(windows::ReadTextFile(folder, "lisezmoi.txt"), c.shown) << c.what;
        EXPECT_EQ(base::currentFolder(), folder) << "the folder stays current";
    }
    const auto folder = testenv::root() / "dir";
    std::filesystem::create_directories(folder / "lisezmoi.txt");
    EXPECT_EQ(windows::ReadTextFile(folder, "lisezmoi.txt"), error) << "a folder of that name";
    EXPECT_EQ(windows::ReadTextFile(testenv::root() / "nowhere", "lisezmoi.txt"), error);
}

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.state.forms.setFactory(
            FormId::Form5, [this] { return std::make_unique<windows::Form5>(program.state); });
        // The stub stands in for the welcome window; the counter tells a new load from showing one
        // already loaded.
        program.state.forms.setFactory(FormId::Form4, [this] {
            ++welcomeLoads;
            return std::make_unique<fakes::StubForm>();
        });
    }
    windows::Form5& open()
    {
        return dynamic_cast<windows::Form5&>(program.state.forms.show(FormId::Form5));
    }
    // Form5 must be loaded, so call open() first. An unknown name gives null.
    template <class T> T* child(const char* name)
    {
        return program.state.forms.find(FormId::Form5)->object().findChild<T*>(name);
    }

    fakes::FakeProgram program;
    int welcomeLoads = 0;
};

TEST_F(AboutWindow, LoadShowsVersionReadmeAndTheDesignedHands)
{
    windows::Form5& window = open();
    EXPECT_EQ(window.windowTitle(), "About...");
    EXPECT_EQ(child<QLabel>("Label2")->text(), "Version 1.1.2");
    EXPECT_EQ(child<QLabel>("Label9")->text(), "-----");
    EXPECT_EQ(child<QGroupBox>("Frame1")->title(), "Fichier lisezmoi.txt / Readme.txt file");
    // Nothing lies beside the test program: the window still opens, with the error text.
    ASSERT_FALSE(std::filesystem::exists(base::programFolder() / "lisezmoi.txt"));
    EXPECT_EQ(child<QPlainTextEdit>("Text1")->toPlainText(), windows::kReadmeError);
    EXPECT_TRUE(child<QPlainTextEdit>("Text1")->isReadOnly());
    // Read only, yet with a caret for reading it line by line.
    EXPECT_TRUE(child<QPlainTextEdit>("Text1")->textInteractionFlags()
                & Qt::TextSelectableByKeyboard);
    // The hands pass under the name, the version and the time, which stay legible.
    const QObjectList stack = window.children();
    // Qt paints later siblings over earlier ones, so a higher index lies on top.
    for (const char* caption : {"Label10", "Label2", "Label9"})
        EXPECT_GT(stack.indexOf(child<QLabel>(caption)), stack.indexOf(child<QWidget>("Hands")))
            << caption;
    // 1350 is the designed position; showing 3:00 would have put the end at 1365, so no time has
    // been set yet.
    EXPECT_EQ(freeEnd(window.clock().Line1), QPoint(2160, 1350));
    // Controls with a negative x are exempt from having to fit in the window.
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(window.rect().contains(control->geometry()) || control->x() < 0)
            << control->objectName().toStdString();
}

TEST(AboutFiles, TheReadmeAndPicturesBesideTheProgram)
{
    const std::filesystem::path bin = TINTALEX_BIN_DIR;
    const std::string readme = windows::ReadTextFile(bin, windows::kReadmeFile);
    // Also rules out an empty file, so back() below has a byte to return.
    ASSERT_NE(readme, windows::kReadmeError);
    const QString text = QString::fromUtf8(readme);
    // Invalid bytes would turn into replacement characters and not survive the round trip.
    EXPECT_EQ(text.toUtf8().toStdString(), readme) << "valid UTF-8";
    for (const char* words : {"FRANÇAIS", "ENGLISH", "zvq123.ini", "Ctrl", "F11", "bootbell"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    // ReadTextFile leaves the last byte out, so it has to be one the reader can do without.
    EXPECT_EQ(fileBytes(bin / windows::kReadmeFile).back(), '\n') << "the unread last byte";

    EXPECT_EQ(QImage(QString::fromStdString((bin / windows::kBellPicture).string())).size(),
              QSize(32, 32));
    EXPECT_FALSE(QImage(QString::fromStdString((bin / windows::kClockPicture).string())).isNull());
}

TEST_F(AboutWindow, EveryTickSetsTimeAndHands)
{
    windows::Form5& window = open();
    auto* timer = window.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    program.clock.set(14, 5, 9);
    // Called directly, so the exact texts and hand positions are checked without waiting for the
    // timer.
    window.Timer2_Timer();
    EXPECT_EQ(child<QLabel>("Label9")->text(), windows::TimeText({14, 5, 9}));
    EXPECT_TRUE(child<QLabel>("Label9")->text().contains("05:09"));
    EXPECT_EQ(freeEnd(window.clock().Line1), QPoint(2073, 1011));
    EXPECT_EQ(freeEnd(window.clock().Line3), QPoint(2226, 764));

    program.clock.set(3, 0, 0);
    // Nothing calls the handler here; 2500 ms leaves room for two ticks of the one-second timer.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return freeEnd(window.clock().Line1) == QPoint(2160, 1365); }, 2500))
        << "the timer ticks by itself";
}

TEST_F(AboutWindow, OkShowsTheWelcomeWindowThenUnloads)
{
    open();
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(welcomeLoads, 1) << "loaded anew when Start had unloaded it";
    EXPECT_FALSE(program.state.forms.isLoaded(FormId::Form5));
    EXPECT_TRUE(program.state.forms.isLoaded(FormId::Form4));

    // Enter presses OK too; the welcome window already loaded is only brought forward.
    QWidget& again = open();
    // The key goes to the window itself, not to the button. The count stays at 1 because Form4 is
    // still loaded from the first OK.
    QTest::keyClick(&again, Qt::Key_Return);
    EXPECT_EQ(welcomeLoads, 1);
    EXPECT_FALSE(program.state.forms.isLoaded(FormId::Form5));
}

// Unlike OK, closing does not bring up Form4, so no form remains and the program ends.
TEST_F(AboutWindow, TheCloseButtonOnlyUnloads)
{
    QWidget& window = open();
    window.close();
    EXPECT_FALSE(program.state.forms.isLoaded(FormId::Form5));
    EXPECT_EQ(welcomeLoads, 0);
    EXPECT_TRUE(program.ended) << "no window is left";
}
