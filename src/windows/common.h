// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rules every window of the program shares: geometry in twips, colours in &H00BBGGRR&, the
// design fonts, the loaded-window base, centring, the controls, the language rule and toggle
// and the sound-field popup menu. One place each; the windows call these and never repeat them.
//
// How a window is built on these rules: its constructor runs four steps, in this order.
//   Form9::Form9(startup::ProgramState& state) : FormWindow(state, FormId::Form9)
//   {
//       buildControls();   // every control of the design, with the add* helpers below, then
//                          // setDesignSize (after the controls: the client grows to hold
//                          // them) and the default and cancel buttons
//       buildCaptions();   // captions_.add(control, {"English", "Français"}) for each text
//                          // that has two languages
//       connectHandlers(); // the controls' signals to the window's handlers, as lambdas
//       loadSteps();       // CenterForm(*this), the settings into the controls and
//                          // MettreEnLangue, in the order the window's load has always had
//   }
// Connecting only once the controls are built and captioned keeps the handlers from running
// while the window is made; the load steps then run them as a user's change would.
//
// Check boxes and option buttons: a change made by code must run the handler exactly as a
// click does, and setting the value already held must run nothing. So never connect to
// `clicked`; use onCheckClick / onOptionClick below, which follow the change of state.

#include "startup/language.h"
#include "startup/state.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QMenu;
class QAction;

namespace windows {

// Twips to logical pixels: 15 twips a pixel (1440 to the inch at 96 dpi).
int twips(int t);
QRect twipsRect(int left, int top, int width, int height);

// A colour written &H00BBGGRR&: blue, green, red from the high byte down.
QColor bgr(std::uint32_t value);

// The design fonts by their classic names ("Arial", "Times New Roman", "Courier New",
// "MS Sans Serif"), rendered with the metric-compatible Liberation fonts at a fixed pixel size.
QFont designFont(const QString& family, double points, bool bold = false, bool italic = false,
                 bool underline = false);

// Bytes meet the widgets here and nowhere else. Settings values and file names are bytes in
// whatever encoding wrote them: they show as UTF-8 when they are valid UTF-8, else in the
// Windows Western code page that older settings files were written in (Latin-1 for the few bytes
// it leaves undefined). Text the user types is stored as UTF-8.
QString toQt(const std::string& bytes);
std::string fromQt(const QString& text);

// A field filled from stored bytes gives back exactly those bytes while its text is the one it
// was filled with, so an unchanged value is never rewritten by the trip through the display;
// any other text comes back as UTF-8.
void setFieldBytes(QLineEdit& field, const std::string& bytes);
std::string fieldBytes(const QLineEdit& field);

// The program's version as its windows show it: major.minor.revision, plain digits ("1.1.2").
std::string VersionText();

// A window of the program registered under its name. Its constructor builds the controls and
// runs the load steps; closing it by its title bar's close button unloads it through the
// registry. Its default font is the classic "MS Sans Serif" 8.25 pt, its colours the style's
// light ones whatever the desktop's scheme.
class FormWindow : public QWidget, public startup::Form {
public:
    FormWindow(startup::ProgramState& state, startup::FormId id);

    void bringForward() override;
    void conceal() override;
    QObject& object() override { return *this; }

    // The size the window takes on the screen, frame included; CenterForm centres this.
    QSize outerSize() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Sets the outer size in twips (frame included), keeps it fixed and out of the task bar.
    // toolWindow: the small title bar of a tool window. A tool window has no close button,
    // other windows have one unless closeButton says otherwise. Call it once the controls are
    // placed: the client area grows where needed so that no control is cut off.
    void setDesignSize(int widthTwips, int heightTwips, bool toolWindow);
    void setDesignSize(int widthTwips, int heightTwips, bool toolWindow, bool closeButton);
    // The same for a window whose design gives the client area rather than the outer size.
    void setDesignClientSize(int widthTwips, int heightTwips, bool closeButton = true);

    // Enter presses the default button and Escape the cancel button, wherever the focus is
    // (a focused button still takes Enter for itself, as on the classic desktop).
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);

    startup::ProgramState& state_;
    startup::FormId id_;

private:
    void fixClientSize(QSize client, bool toolWindow, bool closeButton);
    void fitScreen();

    bool toolWindow_ = false;
    bool closeButton_ = true;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // The window's controls, once the window is larger than the screen has room for.
    QScrollArea* scrolled_ = nullptr;
};

// How far the ring around the control with the focus stands outside it: a caption beside a field
// ends that much before the field, so that the ring does not cover the field.
inline constexpr int kFocusRingOutside = 3;

// Centres the window on the screen from its outer size (a window larger than the screen
// gets a negative top or left).
void CenterForm(QWidget& window);
// The top-left corner that centres an outer size on a screen size, in pixels.
QPoint CentredPosition(QSize screen, QSize outer);

// Controls of the design, placed in twips on their parent and named as the design names them
// (tests find them by that name). Widgets belong to their parent. What a control's own
// constructor takes after its parent follows the geometry: addControl<Shape>(*this, "Shape1",
// 120, 360, 6855, 975, outline).
template <class T, class... Args>
T* addControl(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
              Args&&... args)
{
    auto* control = new T(&parent, std::forward<Args>(args)...);
    control->setObjectName(name);
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}
// A label: its text starts at the top and wraps within its width; transparent unless
// setOpaque is called.
QLabel* addLabel(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
                 const QString& text, Qt::Alignment horizontal = Qt::AlignLeft);
// A command button (or one drawn another way, such as WrappingButton); "&" marks its access
// key, and Enter presses it while it has the focus.
template <class T = QPushButton>
T* addButton(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
             const QString& caption)
{
    auto* button = addControl<T>(parent, name, left, top, width, height);
    button->setText(caption);
    button->setAutoDefault(true);
    return button;
}
QCheckBox* addCheck(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
                    const QString& caption);
// An option button; T for one whose group its window keeps by its own handler.
template <class T = QRadioButton>
T* addOption(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
             const QString& caption)
{
    auto* option = addControl<T>(parent, name, left, top, width, height);
    option->setText(caption);
    return option;
}
// A frame: a group box with its caption, the parent of the controls drawn on it.
QGroupBox* addFrame(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
                    const QString& caption);

// Fills the control's background with a colour of its own.
void setOpaque(QWidget& control, const QColor& background);
void setTextColour(QWidget& control, const QColor& colour);

// Runs handler whenever the check box's state changes, by a click or by code.
void onCheckClick(QCheckBox& box, std::function<void()> handler);
// Runs handler whenever the option button becomes selected, by a click or by code.
void onOptionClick(QRadioButton& option, std::function<void()> handler);

// The language rule (startup/language.h): the windows ask languageOf and never test langue
// themselves.
using startup::kLangueEnglish;
using startup::kLangueFrench;
using startup::Language;
using startup::languageOf;

// A text in the program's two languages.
struct Caption {
    const char* english;
    const char* french;

    // The text for langue: English for 0, French for any other value.
    const char* in(std::int16_t langue) const;
};

// A window's captions in both languages, set together in the language the settings hold.
// A value that names no language leaves every caption as it stands, so the window keeps the
// texts it was built with.
class CaptionTable {
public:
    using Setter = std::function<void(const QString&)>;

    // Any control with setText: labels, buttons, menu items.
    template <class Control> void add(Control* control, Caption caption)
    {
        add([control](const QString& text) { control->setText(text); }, caption);
    }
    void add(Setter set, Caption caption);
    // The name a screen reader gives a control whose caption is not its own (see NameControl),
    // and the words that describe a picture.
    void addName(QWidget* control, Caption name);
    void addDescription(QWidget* control, Caption description);
    // Qt exposes no group a screen reader could count option buttons in: each button of the
    // group says its place ("1 of 3") as its description, in the order the keyboard meets them.
    void addPositions(std::initializer_list<QWidget*> group);
    // Qt on Linux names a drop-down list after its current item and tells what the list is
    // only through a label linked to it. A list gets such a label of its own, without size, so
    // nothing shows that the design did not have; it says the caption and the current item
    // ("Quiet hours, from, 22:00").
    void addListCaption(QComboBox* list, Caption caption);
    // Sets every caption in the language langue names; false, with nothing changed, for a
    // value that names none.
    bool apply(std::int16_t langue) const;

private:
    struct Entry {
        Setter set;
        Caption caption;
    };
    std::vector<Entry> entries_;
};

// What a screen reader calls a control. A button, check box or option button is called by its
// own caption and a field by the label linked to it (LinkCaption); every other control is named
// here, in the window's language, after the caption that stands beside it (an option button or
// check box whose sound or hours it holds) or, where nothing stands beside it, after what it
// holds. Until a language is applied the name is the French one, as the designs' texts are.
// A picture gets a name and a description of what it shows.
void NameControl(QWidget& control, const QString& name);
// Links a field to the label that captions it: the field takes its name from it, and a screen
// reader finds the label from the field.
void LinkCaption(QLabel& caption, QWidget& field);

// The language button: English becomes French and anything else English; then the window
// re-captions itself and tells a screen reader the language it now speaks; then the choice is
// written to the settings file as " 1" or " 0".
void ToggleLanguage(QWidget& window, startup::ProgramState& state,
                    const std::function<void()>& mettreEnLangue);

// Tells the user that what a window saved did not all reach the settings file, in the
// window's language.
void ReportFailedSave(startup::ProgramState& state);

// The popup menu `Contex` of a window's sound fields: "change" opens the sound chooser for
// the window, "listen" plays the field that SoundSlot names.
class SoundFieldMenu {
public:
    // fieldSound returns the sound text (bytes) of the field that SoundSlot names.
    SoundFieldMenu(QWidget& owner, startup::ProgramState& state,
                   startup::SoundRequesterWindow requester,
                   std::function<std::string()> fieldSound);
    SoundFieldMenu(const SoundFieldMenu&) = delete;
    SoundFieldMenu& operator=(const SoundFieldMenu&) = delete;
    // A click on a sound field: sets SoundSlot, enables "listen" for a non-empty field and
    // pops the menu up at the mouse.
    void popUpFor(std::int16_t slot, const QString& fieldText);
    // The same from the keyboard (see AsksForSoundMenu): the menu opens below the field with
    // its first item chosen, so the arrows and Return work it at once.
    void popUpBelow(std::int16_t slot, const QWidget& field, const QString& fieldText);
    QMenu& menu() { return *menu_; }
    QAction& changer() { return *changer_; }
    QAction& ecouter() { return *ecouter_; }

private:
    startup::ProgramState& state_;
    QMenu* menu_;
    QAction* changer_;
    QAction* ecouter_;
};

// Plays a sound text, or says in a box, in the window's language, why it would play nothing.
void PlayOrTell(startup::ProgramState& state, const std::string& soundText);
// Whether a sound the user chose is to be kept: at once for one that can play, else when the
// user says so in answer to why it cannot.
bool KeepChosenSound(startup::ProgramState& state, const std::string& soundText);
// A sound field shows its whole text on hovering and marks a sound that cannot play (a file
// gone since it was chosen, a hand-edited path, a file that holds no sound): red text, and why
// in its description, in the window's language (Play says it in a box). FollowSoundField marks
// it again at each change of its text; a window calls MarkSoundField as its language changes.
void FollowSoundField(QLineEdit& field, const startup::ProgramState& state);
void MarkSoundField(QLineEdit& field, std::int16_t langue);

// Whether an event on a sound field asks for its menu from the keyboard, as a context menu is
// asked for: Space, the Menu key or Shift+F10.
bool AsksForSoundMenu(const QEvent& event);

// A window with sound fields that the sound chooser fills: the configuration window (its slots
// 1 to 3) and the daily-alarms window (its frames 0 to 3).
class SoundReceiver {
public:
    virtual ~SoundReceiver() = default;
    // sound: the chosen file's path as the file system holds it, or the beep keyword.
    virtual void setSoundField(std::int16_t slot, const std::string& sound) = 0;
};

} // namespace windows
