/*
 * Builds a Qt message box from a style number, waits for the answer and gives back the matching
 * button number.
 */
#include "platform/messagebox.h"

#include <QMessageBox>
#include <QString>

namespace platform {

QtMessageBox::QtMessageBox(std::string applicationTitle)
    : applicationTitle_(std::move(applicationTitle))
{}

int QtMessageBox::show(const std::string& text, int style, const std::string& title)
{
    QMessageBox box;
    box.setText(QString::fromUtf8(text));
    box.setWindowTitle(QString::fromUtf8(title.empty() ? applicationTitle_ : title));

    // The masks split the style into independent parts: 36 gives 32 here, the question icon, and 4
    // below, Yes and No.
    switch (style & MB_ICONS) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }

    switch (style & MB_BUTTONS) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    // Button values without a case, such as 2, get a lone OK, so the box can still be answered.
    default: box.setStandardButtons(QMessageBox::Ok);
    }

    // A system-modal box must not hide behind other windows.
    if (style & MB_SYSTEMMODAL)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    // exec() runs its own event loop until the box closes, so timers can still fire meanwhile.
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

} // namespace platform
