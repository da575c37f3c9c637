// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/messagebox_qt.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

TEST(UnbiddenBoxTest, IgnoresEverythingAtFirstAndKeysUntilThePersonBringsItForward)
{
    // The ways a person brings the box forward before answering it from the keyboard.
    const std::vector<std::pair<const char*, std::function<void(QMessageBox&)>>> ways = {
        {"a click on it", [](QMessageBox& box) { QTest::mouseClick(&box, Qt::LeftButton); }},
        {"the focus back from another window",
         [](QMessageBox& box) {
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             QApplication::setActiveWindow(&box);
         }},
    };
    for (const auto& [way, bringForward] : ways) {
        SCOPED_TRACE(way);
        desktop::QtMessageBox service("TINTALEX");
        std::optional<int> answer;
        QMessageBox& box = openUnbidden(
            service, classic::MB_ICONEXCLAMATION | classic::MB_SYSTEMMODAL, answer);
        EXPECT_EQ(box.windowTitle(), "HORLOBRONZIX  7:31");
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);

        // As it appears, neither keys, nor closing, nor a click answer it.
        QTest::keyClick(&box, Qt::Key_Return);
        box.close();
        QTest::mouseClick(box.buttons().first(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isVisible());

        // Later, keys typed for another program still go nowhere: Return, Space, Escape and
        // the letter of OK's access key.
        QTRY_VERIFY_WITH_TIMEOUT(box.buttons().first()->isEnabled(), 5000);
        QWidget* focused = box.focusWidget() ? box.focusWidget() : &box;
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_O})
            QTest::keyClick(focused, key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isVisible());
        EXPECT_FALSE(answer.has_value());

        bringForward(box);
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 2000);
        EXPECT_EQ(*answer, classic::IDOK);
    }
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

TEST(UnbiddenBoxTest, ShowsANotificationForScreenReadersWordedAsTheBox)
{
    // A screen reader speaks a notification as it shows, though the box has not the keyboard.
    desktop::QtMessageBox service("TINTALEX");
    std::optional<int> answer;
    QMessageBox& box = openUnbidden(service, classic::MB_OK | classic::MB_SYSTEMMODAL, answer);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(window, nullptr);
    std::vector<QAccessibleInterface*> notifications;
    for (int i = 0; i < window->childCount(); ++i)
        if (QAccessibleInterface* child = window->child(i);
            child && child->role() == QAccessible::Notification)
            notifications.push_back(child);
    ASSERT_EQ(notifications.size(), 1U);
    EXPECT_EQ(notifications[0]->text(QAccessible::Name), QStringLiteral("HORLOBRONZIX  7:31"));
    EXPECT_EQ(notifications[0]->text(QAccessible::Description), QStringLiteral("Tea"));
    EXPECT_FALSE(notifications[0]->state().invisible);
    box.done(0);
}
