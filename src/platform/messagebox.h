#pragma once

#include <string>

namespace platform {

// Button numbers a message box answers with.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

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

// A modal message box: text, style number and title in, the button pressed out.
// Texts are UTF-8 bytes.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual int show(const std::string& text, int style, const std::string& title) = 0;
};

// The real box, on Qt widgets. A box with an empty title carries applicationTitle.
class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(std::string applicationTitle);
    int show(const std::string& text, int style, const std::string& title) override;

private:
    std::string applicationTitle_;
};

} // namespace platform
