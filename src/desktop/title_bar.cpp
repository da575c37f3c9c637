// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/title_bar.h"

#include "desktop/log.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>

namespace desktop {

namespace {

// The protocol through which a Wayland compositor offers to draw the frames itself; Qt asks
// for that whenever it is there.
constexpr char kServerDecorations[] = "zxdg_decoration_manager_v1";

// Asks over a short connection of its own, apart from Qt's, by listing the interfaces the
// compositor announces. Where it cannot connect it answers true, so the program adds no title bar
// of its own.
bool compositorOffersFrames()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        qCWarning(logDesktop) << "cannot ask the Wayland compositor about window frames";
        return true;
    }
    bool offered = false;
    // Static because the Wayland library keeps the pointer rather than a copy. The first function
    // runs once for each interface announced and can only turn offered to true; the second ignores
    // removals.
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, kServerDecorations) == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    // Waits until the compositor has handled the registry request, by when its announcements have
    // been delivered here. Without this, offered would still be false.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

// Room around the title and the button, in pixels.
constexpr int kPadding = 8;

// A child laid across the window's top edge. It follows the window's title, size and activation
// through an event filter, so the window's own class needs no change.
class TitleBar final : public QWidget {
public:
    TitleBar(QWidget& window, bool closeButton) : QWidget(&window)
    {
        setObjectName(QStringLiteral("ownTitleBar"));
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        setFont(titleFont);
        // The button is 6 pixels lower than the bar and sits 3 from its top and right edges: a
        // font 17 high gives a bar of 29 and a button of 23.
        setFixedHeight(QFontMetrics(titleFont).height() + 12);
        if (closeButton) {
            close_ = new QToolButton(this);
            close_->setObjectName(QStringLiteral("ownTitleBarClose"));
            close_->setAutoRaise(true);
            close_->setFocusPolicy(Qt::NoFocus);
            close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
            close_->setFixedSize(height() - 6, height() - 6);
            // Goes through QWidget::close(), so the window's closeEvent still runs and may refuse.
            connect(close_, &QToolButton::clicked, &window, &QWidget::close);
        }
        window.installEventFilter(this);
    }

    // Widens the window where its title needs more room than it has.
    void fitTitle()
    {
        QWidget& shown = *window();
        // A title 200 wide beside a button of 23 needs 200 + 16 + 31 = 247 pixels.
        const int needed = QFontMetrics(font()).horizontalAdvance(shown.windowTitle())
            + 2 * kPadding + buttonRoom();
        if (needed > shown.width()) {
            // A fixed width has to move both its limits together. Otherwise the raised minimum
            // widens the window and keeps it from being shrunk below its title. A shorter title
            // later does not narrow it again.
            if (shown.minimumWidth() == shown.maximumWidth())
                shown.setFixedWidth(needed);
            else
                shown.setMinimumWidth(needed);
        }
        // A hidden window hears of its new size only when it is shown.
        fitWindow();
    }

protected:
    // Only watches: the base class returns false, so the window still handles each event itself.
    // Widening in fitTitle() brings a Resize, which leads to fitWindow() alone, so the two do not
    // loop.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowTitleChange: fitTitle(); break;
        case QEvent::Resize: fitWindow(); break;
        case QEvent::ActivationChange: update(); break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool active = window()->isActiveWindow();
        const QColor base = palette().color(QPalette::Window);
        painter.fillRect(rect(), base.darker(active ? 115 : 105));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.setPen(
            palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // The title is centred in what the button leaves, not in the whole bar: with a bar of 300
        // and a button of 23 it has 253 pixels, starting at 8.
        const QRect free(kPadding, 0, width() - 2 * kPadding - buttonRoom(), height());
        painter.drawText(free, Qt::AlignCenter | Qt::TextSingleLine, window()->windowTitle());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The move is handed to the window system, as a Wayland client cannot place its own
        // window. windowHandle() is null until the native window exists.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

private:
    int buttonRoom() const { return close_ ? close_->width() + kPadding : 0; }

    // Resizes the bar, not the window it watches, so this cannot set off the filter again.
    void fitWindow()
    {
        setGeometry(0, 0, window()->width(), height());
        if (close_)
            close_->move(width() - close_->width() - 3, 3);
        update();
    }

    QToolButton* close_ = nullptr;
};

// A line around the whole window, over its controls but letting every click through: without
// the desktop's frame the window's edge would be lost against another's.
class Outline final : public QWidget {
public:
    // A new child lies above the siblings already there, so this has to be made after the controls
    // and the bar it is to cover.
    explicit Outline(QWidget& window) : QWidget(&window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window.rect());
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            setGeometry(window()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen draws the right and bottom lines just outside the rectangle given: for a
        // width of 100 they would fall on column 100, while the last visible one is 99.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A window of fixed size would ignore a plain resize, so both its limits are moved instead.
void growBy(QWidget& window, int extra)
{
    const QSize grown = window.size() + QSize(0, extra);
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(grown);
    else
        window.resize(grown);
}

} // namespace

bool WindowsDrawOwnTitleBars()
{
    // Worked out at the first call and kept for the whole run. That call must come after the
    // application is made: before it the platform name is empty, and "no" would be kept.
    static const bool own = [] {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return false;
        const bool leftToUs = !compositorOffersFrames();
        qCDebug(logDesktop) << (leftToUs ? "the compositor leaves window frames to the program"
                                         : "the compositor frames the windows");
        return leftToUs;
    }();
    return own;
}

void AddOwnTitleBar(QWidget& window, bool closeButton)
{
    // Qt puts the desktop's frame back on a window that asks for any of its buttons.
    constexpr Qt::WindowFlags frameHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
        | Qt::WindowContextHelpButtonHint;
    // Changing the flags hides a window already on screen, so this belongs before its first
    // show().
    window.setWindowFlags((window.windowFlags() & ~frameHints) | Qt::FramelessWindowHint);
    auto* bar = new TitleBar(window, closeButton);
    const int height = bar->height();
    // A layout keeps clear of the contents margin by itself. Without one the controls stand at
    // fixed places, so each is moved down by hand and the window grows by the same height to keep
    // the lowest inside.
    if (window.layout()) {
        window.setContentsMargins(window.contentsMargins() + QMargins(0, height, 0, 0));
    } else {
        for (QObject* child : window.children()) {
            auto* control = qobject_cast<QWidget*>(child);
            // The bar stays at the top, and a child that is a window of its own, such as a dialog,
            // has a position that does not count from this window's corner.
            if (control && control != bar && !control->isWindow())
                control->move(control->pos() + QPoint(0, height));
        }
        growBy(window, height);
    }
    new Outline(window);
    // A title set before the bar existed sent it no change event, so it is measured once here,
    // after the window has its new height.
    bar->fitTitle();
}

} // namespace desktop
