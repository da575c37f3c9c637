#include "desktop/messagebox_qt.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

QMessageBox* openBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Opens an unbidden box and waits until it is on the screen.
QMessageBox& openUnbidden(desktop::QtMessageBox& service, int style, std::optional<int>& answer)
{
    service.open("Tea", style, "HORLOBRONZIX  7:31", [&answer](int button) { answer = button; });
    QMessageBox* box = openBox();
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    return *box;
}

} // namespace

TEST(UnbiddenBoxTest, IgnoresKeysAndClosingAtFirstThenAnswersAPerson)
{
    desktop::QtMessageBox service("TINTALEX");
    std::optional<int> answer;
    QMessageBox& box = openUnbidden(service, classic::MB_ICONEXCLAMATION | classic::MB_SYSTEMMODAL,
                                    answer);
    EXPECT_EQ(box.windowTitle(), "HORLOBRONZIX  7:31");
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);

    // Keys typed for another program as it appears.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(&box, key);
    box.close();
    QTest::mouseClick(box.buttons().first(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(answer.has_value());

    // A moment later the box is a box again.
    QTRY_VERIFY_WITH_TIMEOUT(box.buttons().first()->isEnabled(), 5000);
    QTest::keyClick(&box, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 2000);
    EXPECT_EQ(*answer, classic::IDOK);
}

TEST(UnbiddenBoxTest, AnswersWithTheButtonPressed)
{
    desktop::QtMessageBox service("TINTALEX");
    std::optional<int> answer;
    QMessageBox& box = openUnbidden(
        service, classic::MB_YESNO | classic::MB_ICONQUESTION | classic::MB_SYSTEMMODAL, answer);
    QAbstractButton* no = box.button(QMessageBox::No);
    ASSERT_NE(no, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(no->isEnabled(), 5000);
    QTest::mouseClick(no, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 2000);
    EXPECT_EQ(*answer, classic::IDNO);
}

TEST(UnbiddenBoxTest, IsWideEnoughForItsTitleInAWindowManagersFont)
{
    desktop::QtMessageBox service("TINTALEX");
    // A short text under a long title: the text alone would make a narrow box.
    service.open("a", classic::MB_OK, "HORLOBRONZIX  23:59 HORLOBRONZIX", {});
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    QFont titleFont = box->font();
    titleFont.setBold(true);
    EXPECT_GT(box->width(), QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 60);
    box->done(0);
}
