// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/messagebox_qt.h"

#include "desktop/activation.h"
#include "desktop/announcement.h"
#include "desktop/notifications.h"
#include "desktop/title_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// A box that comes unbidden answers only a person who chose to answer it. For its first moments
// on the screen nothing answers it, a click neither (buttons greyed), so a click meant for
// another window as the box appears under the pointer is not taken for an answer; the moment
// counts from when it is first drawn, which on a busy machine can come well after it was asked
// for. Keys never answer it until the person has brought it forward themself: a click on it, or
// the keyboard's focus coming back to it after it had gone elsewhere (Alt+Tab). A person typing
// into another program as it appears would otherwise answer it unseen, with the Return, Space or
// the letter of an access key ("o" of OK) meant for that program. It shows without asking for
// the keyboard where the desktop leaves that to the program (X11), so no key is taken from the
// program in use at all.
class UnbiddenBox final : public QMessageBox {
public:
    explicit UnbiddenBox(int guardMs) : guardMs_(guardMs)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    // A box that should stay above the other windows shows that it waits where the desktop
    // keeps none above (Wayland): as it comes, and each time the person leaves it for another
    // window, which then covers it.
    void askToBeSeen()
    {
        if ((windowFlags() & Qt::WindowStaysOnTopHint) && isVisible() && windowHandle())
            demandAttention(*windowHandle());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (guardStarted_)
            return;
        setButtonsEnabled(false);
        // The buttons receive the keys and clicks: they are watched as the box is.
        for (QObject* child : findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QMessageBox::paintEvent(event);
        if (guardStarted_)
            return;
        guardStarted_ = true;
        // A Wayland compositor, not the program, decides whether a new window takes the
        // keyboard, and gives it as it maps the window, after this first drawing: on a busy
        // desktop well past the guard's second. That first activation is not the person's
        // doing; only the focus gone elsewhere and come back is.
        focusElsewhere_ = !isActiveWindow()
            && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        QTimer::singleShot(guardMs_, this, [this] {
            guarded_ = false;
            setButtonsEnabled(true);
            if (defaultButton())
                defaultButton()->setFocus();
        });
    }
    void changeEvent(QEvent* event) override
    {
        QMessageBox::changeEvent(event);
        if (event->type() != QEvent::ActivationChange)
            return;
        if (!isActiveWindow()) {
            focusElsewhere_ = true;
            askToBeSeen();
        } else if (focusElsewhere_ && !guarded_)
            chosen_ = true;
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (guarded_)
            event->ignore();
        else
            QMessageBox::closeEvent(event);
    }
    bool event(QEvent* event) override { return swallowed(event) || QMessageBox::event(event); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return swallowed(event) || QMessageBox::eventFilter(watched, event);
    }

private:
    // Notes a click as the person's choice; keys and key shortcuts before it go nowhere.
    bool swallowed(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!guarded_)
                chosen_ = true;
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut: return !chosen_;
        default: return false;
        }
    }

    void setButtonsEnabled(bool enabled)
    {
        for (QAbstractButton* button : buttons())
            button->setEnabled(enabled);
    }

    int guardMs_;
    bool guardStarted_ = false;
    bool guarded_ = true;
    // Whether the keyboard's focus has been elsewhere since the box came up, and whether the
    // person has since brought the box forward.
    bool focusElsewhere_ = false;
    bool chosen_ = false;
};

// Window managers draw titles larger and bolder than the box's text, beside an icon and
// buttons; the box would shrink to its text and cut a long title off.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const QFontMetrics metrics(titleFont);
    // The icon and up to three buttons of the frame, each about a title bar's height square.
    const int frame = 5 * metrics.height();
    const int width = metrics.horizontalAdvance(box.windowTitle()) + frame;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void dressBox(QMessageBox& box, const std::string& text, int style, const QString& title)
{
    box.setText(QString::fromUtf8(text));
    box.setWindowTitle(title);

    // Each style's icon, with its words for a screen reader in both languages, as the boxes'
    // own texts often are.
    struct IconOfStyle {
        int style;
        QMessageBox::Icon icon;
        const char* words;
    };
    static constexpr IconOfStyle kIcons[] = {
        {classic::MB_ICONERROR, QMessageBox::Critical, "Erreur / Error"},
        {classic::MB_ICONQUESTION, QMessageBox::Question, "Question"},
        {classic::MB_ICONEXCLAMATION, QMessageBox::Warning, "Attention / Warning"},
        {classic::MB_ICONINFORMATION, QMessageBox::Information, "Information"},
    };
    box.setIcon(QMessageBox::NoIcon);
    for (const IconOfStyle& known : kIcons) {
        if ((style & classic::MB_ICONS) != known.style)
            continue;
        box.setIcon(known.icon);
        if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
            icon->setAccessibleName(QString::fromUtf8(known.words));
            icon->setAccessibleDescription(QString::fromUtf8(known.words));
        }
    }

    switch (style & classic::MB_BUTTONS) {
    case classic::MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case classic::MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case classic::MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok);
    }

    // A system-modal box must not hide behind other windows (where the desktop allows it).
    if (style & classic::MB_SYSTEMMODAL)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    makeRoomForTitle(box);
    // As the classic boxes: a question answered only Yes or No has no close button.
    if (WindowsDrawOwnTitleBars())
        AddOwnTitleBar(box, (style & classic::MB_BUTTONS) != classic::MB_YESNO);
}

// Marks a box answered from its notification's snooze action, which no button of the box has.
constexpr char kSnoozedProperty[] = "tintalexSnoozed";
constexpr char kSnoozeAction[] = "snooze";
// The engine's boxes speak both languages, as the stop question does; the engine puts an
// alarm off for ten minutes.
constexpr char kSnoozeLabel[] = "Snooze 10 min / Rappel dans 10 min";

int answerOf(const QMessageBox& box)
{
    if (box.property(kSnoozedProperty).toBool())
        return classic::IDSNOOZE;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return classic::IDYES;
    case QMessageBox::No: return classic::IDNO;
    case QMessageBox::Cancel: return classic::IDCANCEL;
    default: return classic::IDOK;
    }
}

// The keys by which the notification's actions name the box's buttons.
constexpr std::pair<QMessageBox::StandardButton, const char*> kActionKeys[] = {
    {QMessageBox::Ok, "ok"},
    {QMessageBox::Yes, "yes"},
    {QMessageBox::No, "no"},
    {QMessageBox::Cancel, "cancel"},
};

// The box's other face: a notification whose actions are its buttons, with their labels, and
// whose click brings the box forward. An action answers the box as its button would, even in
// the box's first moment: the person chose it in the notification. The box answered by any
// means withdraws the notification, which goes with the box. A click on the notification's body
// takes it off the screen (every service does so), while a desktop may keep the box behind other
// windows (Wayland lets no program come forward unasked): the notification comes again, so that
// one face of a box still waiting stays in sight.
void notifyFor(QMessageBox& box, const std::string& text, int style)
{
    std::vector<NotificationAction> actions{{kDefaultAction, box.windowTitle().toStdString()}};
    for (const auto& [which, key] : kActionKeys)
        if (const QAbstractButton* button = box.button(which))
            actions.push_back({key, button->text().remove('&').toStdString()});
    if (style & classic::MB_SNOOZE)
        actions.push_back({kSnoozeAction, kSnoozeLabel});
    auto shown = std::make_shared<std::unique_ptr<DesktopNotification>>();
    auto post = std::make_shared<std::function<void()>>();
    *post = [&box, text, actions, shown, again = std::weak_ptr(post)] {
        *shown = std::make_unique<DesktopNotification>(
            box.windowTitle().toStdString(), text, actions, &box,
            [&box, again](const std::string& key) {
                if (key == kDefaultAction) {
                    box.raise();
                    box.activateWindow();
                    // Posted anew once this one's word has been handled.
                    QTimer::singleShot(0, &box, [again] {
                        if (const auto post = again.lock(); post && *post)
                            (*post)();
                    });
                    return;
                }
                if (key == kSnoozeAction) {
                    box.setProperty(kSnoozedProperty, true);
                    box.done(QMessageBox::Ok);
                    return;
                }
                for (const auto& [which, name] : kActionKeys)
                    if (QAbstractButton* button = box.button(which); button && key == name) {
                        button->setEnabled(true);
                        button->click();
                    }
            });
    };
    (*post)();
    QObject::connect(&box, &QDialog::finished, &box, [shown, post] {
        (*shown)->withdraw();
        *post = nullptr;
    });
}

} // namespace

QtMessageBox::QtMessageBox(std::string applicationTitle)
    : applicationTitle_(std::move(applicationTitle))
{}

int QtMessageBox::show(const std::string& text, int style, const std::string& title)
{
    // Over the window the user is working in, so the desktop keeps the two together.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(owner);
    const QString shownTitle = QString::fromUtf8(title.empty() ? applicationTitle_ : title);
    dressBox(box, text, style, shownTitle);
    if (style & classic::MB_SYSTEMMODAL)
        notifyFor(box, text, style);
    box.exec();
    return answerOf(box);
}

void QtMessageBox::open(const std::string& text, int style, const std::string& title,
                        classic::BoxAnswer answered)
{
    // No owner: the box is the program's word to the person, not part of a window, and the
    // windows stay usable while it waits.
    auto* box = new UnbiddenBox(kUnbiddenBoxGuardMs);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    const QString shownTitle = QString::fromUtf8(title.empty() ? applicationTitle_ : title);
    dressBox(*box, text, style, shownTitle);
    // The box does not take the keyboard: its words reach a screen reader as it shows.
    Announcement(*box).say(box->windowTitle(), box->text());
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)](int) {
        if (answered)
            answered(answerOf(*box));
    });
    box->show();
    box->askToBeSeen();
    if (style & classic::MB_SYSTEMMODAL)
        notifyFor(*box, text, style);
}

} // namespace desktop
