// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/title_bar.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Checks what desktop::AddOwnTitleBar does to a window that already has its title and contents. A
// window laid out by hand has its controls moved down and grows by the bar's height, while one
// with a layout keeps that height free above it. Later title changes have to reach the bar and can
// widen the window. The bar and its close button are found by object name, so renaming either
// breaks these helpers.
QWidget* bar(QWidget& window) { return window.findChild<QWidget*>(QStringLiteral("ownTitleBar")); }

// Null when the window has no close button, which one test uses as its check.
QToolButton* closeButton(QWidget& window)
{
    return window.findChild<QToolButton*>(QStringLiteral("ownTitleBarClose"));
}

} // namespace

TEST(OwnTitleBarTest, HandLaidWindowMovesItsControlsBelowTheBarAndGrowsByIt)
{
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Configuration..."));
    auto* label = new QLabel(QStringLiteral("Chime"), &window);
    label->setGeometry(10, 20, 100, 16);
    // A fixed size sets minimum and maximum alike; the bar has to raise both together.
    window.setFixedSize(300, 200);

    desktop::AddOwnTitleBar(window, true);

    ASSERT_NE(bar(window), nullptr);
    const int height = bar(window)->height();
    EXPECT_GT(height, 10);
    // With a bar 24 high, the label would go from y 20 to 44 and the window's height from 200 to
    // 224; x and the widths stay.
    EXPECT_EQ(label->geometry(), QRect(10, 20 + height, 100, 16));
    EXPECT_EQ(window.minimumSize(), QSize(300, 200 + height));
    EXPECT_EQ(window.maximumSize(), window.minimumSize());
    EXPECT_EQ(bar(window)->geometry(), QRect(0, 0, 300, height));
    // Frameless, and none of the hints that would bring the desktop's frame back.
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowTitleHint));
}

TEST(OwnTitleBarTest, CloseButtonOnlyWhereAskedAndItClosesTheWindow)
{
    for (const bool wanted : {false, true}) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Welcome / Bienvenue"));
        window.setFixedSize(217, 300);
        desktop::AddOwnTitleBar(window, wanted);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(closeButton(window) != nullptr, wanted);
        if (!wanted)
            continue;
        // The button must not take the keyboard focus from the window's own controls.
        EXPECT_EQ(closeButton(window)->focusPolicy(), Qt::NoFocus);
        closeButton(window)->click();
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(OwnTitleBarTest, WindowWidensToShowItsWholeTitleNowAndWhenItChanges)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("HORLOBRONZIX"));
    // Narrower than the title needs, so the bar has to widen the window.
    window.setFixedSize(60, 100);
    desktop::AddOwnTitleBar(window, true);
    const int first = window.width();
    EXPECT_GT(first, 60);
    // Widened, but still of fixed width.
    EXPECT_EQ(window.minimumWidth(), window.maximumWidth());

    window.setWindowTitle(QStringLiteral("HORLOBRONZIX  7:31 and a much longer title still"));
    EXPECT_GT(window.width(), first);
    EXPECT_EQ(bar(window)->width(), window.width());
    const QRect closeAt = closeButton(window)->geometry();
    // right() is the last column inside the button: in a window 300 wide it is 296, which leaves
    // columns 297 to 299 free.
    EXPECT_EQ(closeAt.right(), window.width() - 4) << "the close button follows the right edge";

    // A shorter title keeps the width the window has.
    const int widened = window.width();
    window.setWindowTitle(QStringLiteral("!!"));
    EXPECT_EQ(window.width(), widened);
}

TEST(OwnTitleBarTest, LaidOutWindowKeepsTheBarsHeightFreeAboveItsLayout)
{
    QDialog box;
    box.setWindowTitle(QStringLiteral("!!"));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(QStringLiteral("Horlobronzix is already running!"));
    layout->addWidget(text);
    desktop::AddOwnTitleBar(box, false);
    box.show();
    // The layout places the label when the window is shown, so its position means nothing before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // bottom() is the bar's last row, so + 1 is the first free one: a bar 24 high ends at row 23,
    // and the text may start at 24.
    EXPECT_GE(text->geometry().top(), bar(box)->geometry().bottom() + 1);
}
