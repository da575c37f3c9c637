// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/clock.h"
#include "startup/state.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace windows {

// The first minute after now at which the engine sounds by the settings: the full hour, and
// the half and the quarters when they are on. None while the chimes are silenced or nothing
// is set to sound.
std::optional<base::TimeOfDay> nextChime(const startup::Settings& settings, base::TimeOfDay now);

// The bell in the desktop's panel while the engine runs, the way back to a clock that shows
// no window: its tooltip tells the next chime, its menu asks the stop question or shows the
// welcome window, and a click on it shows the welcome window, as a panel item's main action.
// Made as a child of the engine, so it goes when the engine goes; shown where the session has
// a panel that takes icons, as soon as there is one.
class PanelIcon final : public QObject {
public:
    PanelIcon(startup::ProgramState& state, std::function<void()> askStop, QObject& engine);
    ~PanelIcon() override;

    QString toolTip() const;
    // The tooltip told again for the time the clock shows at a moment: the engine's tick.
    void refreshAt(const base::TimeOfDay& face);
    QMenu& menu() { return *menu_; }
    bool shown() const;

private:
    void buildControls();
    void buildCaptions();
    void connectHandlers(std::function<void()> askStop);
    void loadSteps();
    void refresh();
    // Made only once a panel takes it: Qt looks for the panel when its first icon is made.
    void showInThePanel();

    startup::ProgramState& state_;
    std::unique_ptr<QMenu> menu_;
    QAction* stopItem_ = nullptr;
    QAction* welcomeItem_ = nullptr;
    QSystemTrayIcon* icon_ = nullptr;
    QString toolTip_;
};

} // namespace windows
