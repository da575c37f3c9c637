#pragma once

// Rules every window of the program shares: geometry in twips, colours in &H00BBGGRR&, the
// design fonts, the loaded-window base, centring, the language toggle and the sound-field
// popup menu. One place each; the windows call these and never repeat them.

#include "startup/state.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QAbstractButton;
class QLineEdit;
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

// Text held as bytes (UTF-8) meets the widgets here and nowhere else.
QString toQt(const std::string& bytes);
std::string fromQt(const QString& text);

// A window of the program registered under its name. Its constructor runs the load steps;
// closing it (the close button, where it has one) unloads it through the registry.
class FormWindow : public QWidget, public startup::Form {
public:
    FormWindow(startup::ProgramState& state, startup::FormId id);

    void bringForward() override;
    void conceal() override;
    QObject& object() override { return *this; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Sets the outer size in twips (frame included), keeps it fixed and out of the task bar.
    void setDesignSize(int widthTwips, int heightTwips, bool toolWindow);
    startup::ProgramState& state_;
    startup::FormId id_;
};

// Centres the window on the screen from its outer size (a window larger than the screen
// gets a negative top or left).
void CenterForm(QWidget& window);

// The language button: langue 0 becomes 1, any other value 0; then the window re-captions
// itself; then the choice is written to the settings file as " 1" or " 0".
void ToggleLanguage(startup::ProgramState& state, const std::function<void()>& mettreEnLangue);

// The popup menu `Contex` of a window's sound fields: "change" opens the sound chooser for
// the window, "listen" plays the field that SoundSlot names.
class SoundFieldMenu {
public:
    // requester: 1 configuration window, 2 daily-alarms window. fieldText returns the text of
    // the field that SoundSlot names.
    SoundFieldMenu(QWidget& owner, startup::ProgramState& state, std::int16_t requester,
                   std::function<QString()> fieldText);
    // A click on a sound field: sets SoundSlot, enables "listen" for a non-empty field and
    // pops the menu up at the mouse.
    void popUpFor(std::int16_t slot, const QString& fieldText);
    QMenu& menu() { return *menu_; }
    QAction& changer() { return *changer_; }
    QAction& ecouter() { return *ecouter_; }

private:
    startup::ProgramState& state_;
    QMenu* menu_;
    QAction* changer_;
    QAction* ecouter_;
};

// A window with sound fields that the sound chooser fills: the configuration window (its slots
// 1 to 3) and the daily-alarms window (its frames 0 to 3).
class SoundReceiver {
public:
    virtual ~SoundReceiver() = default;
    virtual void setSoundField(std::int16_t slot, const QString& spec) = 0;
};

// Plays a sound field's text: exactly "beep" sounds the system beep, anything else goes to
// PlayFile.
void PlaySoundSpec(startup::ProgramState& state, const std::string& spec);

} // namespace windows
