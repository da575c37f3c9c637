#include "desktop/messagebox_qt.h"

#include "desktop/notifications.h"
#include "desktop/title_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QString>
#include <QTimer>

namespace desktop {

namespace {

// A box that comes unbidden: for its first moments on the screen neither its buttons, nor
// Enter, Space or Escape, nor the desktop's close key answer it, so keys typed for another
// program cannot dismiss it unseen. The moment counts from when it is first drawn, which on a
// busy machine can come well after it was asked for.
class UnbiddenBox final : public QMessageBox {
public:
    explicit UnbiddenBox(int guardMs) : guardMs_(guardMs) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!guardStarted_)
            setButtonsEnabled(false);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QMessageBox::paintEvent(event);
        if (guardStarted_)
            return;
        guardStarted_ = true;
        QTimer::singleShot(guardMs_, this, [this] {
            guarded_ = false;
            setButtonsEnabled(true);
            if (defaultButton())
                defaultButton()->setFocus();
        });
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (guarded_)
            event->ignore();
        else
            QMessageBox::closeEvent(event);
    }

private:
    void setButtonsEnabled(bool enabled)
    {
        for (QAbstractButton* button : buttons())
            button->setEnabled(enabled);
    }

    int guardMs_;
    bool guardStarted_ = false;
    bool guarded_ = true;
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

    switch (style & classic::MB_ICONS) {
    case classic::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case classic::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case classic::MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case classic::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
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

int answerOf(const QMessageBox& box)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return classic::IDYES;
    case QMessageBox::No: return classic::IDNO;
    case QMessageBox::Cancel: return classic::IDCANCEL;
    default: return classic::IDOK;
    }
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
        notifyDesktop(applicationTitle_, shownTitle.toStdString(), text);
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
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)](int) {
        if (answered)
            answered(answerOf(*box));
    });
    box->show();
    if (style & classic::MB_SYSTEMMODAL)
        notifyDesktop(applicationTitle_, shownTitle.toStdString(), text);
}

} // namespace desktop
