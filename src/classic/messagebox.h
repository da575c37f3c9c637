// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace classic {

// Button numbers a message box answers with.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// Beyond the classic buttons: an alarm put off for a while, answered from its notification.
inline constexpr int IDSNOOZE = 100;

// Style numbers: buttons in the low nibble, icon in the next, 4096 for system-modal.
inline constexpr int MB_OK = 0;
inline constexpr int MB_OKCANCEL = 1;
inline constexpr int MB_YESNOCANCEL = 3;
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_BUTTONS = 0x0F;
inline constexpr int MB_ICONERROR = 16;
inline constexpr int MB_ICONQUESTION = 32;
inline constexpr int MB_ICONEXCLAMATION = 48;
inline constexpr int MB_ICONINFORMATION = 64;
inline constexpr int MB_ICONS = 0xF0;
inline constexpr int MB_SYSTEMMODAL = 4096;
// Beyond the classic styles: the box may also be answered IDSNOOZE.
inline constexpr int MB_SNOOZE = 0x10000000;

// Receives the button that closed a box opened with MessageBox::open.
using BoxAnswer = std::function<void(int button)>;

// Message boxes: text, style number and title in, the button pressed out. Texts are UTF-8
// bytes.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // A modal box, in answer to something the user did: returns once it is closed.
    virtual int show(const std::string& text, int style, const std::string& title) = 0;
    // A box that comes unbidden (an alarm, the stop question): returns at once, so the program
    // goes on while the box waits, and hands the button to answered once a person closes it.
    // answered may run before open returns (a box that answers at once).
    virtual void open(const std::string& text, int style, const std::string& title,
                      BoxAnswer answered)
        = 0;
};

} // namespace classic
