// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/tray.h"

#include "base/program.h"
#include "desktop/panel_watch.h"
#include "windows/common.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace windows {

std::optional<base::TimeOfDay> nextChime(const startup::Settings& settings, base::TimeOfDay now)
{
    if (settings.actifs == 1)
        return std::nullopt;
    const bool hours = settings.carheures >= 0 && settings.carheures <= 2;
    for (int step = 1; step <= 60; ++step) {
        const int minutes = (now.hour * 60 + now.minute + step) % (24 * 60);
        const int minute = minutes % 60;
        if ((minute == 0 && hours) || (minute == 30 && settings.cardemis == 1)
            || ((minute == 15 || minute == 45) && settings.carquarts == 1))
            return base::TimeOfDay{minutes / 60, minute, 0};
    }
    return std::nullopt;
}

PanelIcon::PanelIcon(startup::ProgramState& state, std::function<void()> askStop, QObject& engine)
    : QObject(&engine), state_(state)
{
    buildControls();
    buildCaptions();
    connectHandlers(std::move(askStop));
    loadSteps();
}

void PanelIcon::buildControls()
{
    menu_ = std::make_unique<QMenu>();
    stopItem_ = menu_->addAction(QString());
    welcomeItem_ = menu_->addAction(QString());
}

// The menu speaks the language of the moment the engine started; the tooltip follows it as it
// changes (see refreshAt).
void PanelIcon::buildCaptions()
{
    stopItem_->setText(QString::fromUtf8(
        Caption{"Stop Horlobronzix…", "Arrêter Horlobronzix…"}.in(state_.settings.langue)));
    welcomeItem_->setText(QStringLiteral("Welcome / Bienvenue"));
}

void PanelIcon::connectHandlers(std::function<void()> askStop)
{
    connect(stopItem_, &QAction::triggered, this, [askStop = std::move(askStop)] { askStop(); });
    connect(welcomeItem_, &QAction::triggered, this,
            [this] { state_.forms.show(startup::FormId::Form4); });
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { refresh(); });
}

void PanelIcon::loadSteps()
{
    refresh();
    // The panel is looked for on the session bus's thread, so a bus that never answers leaves
    // the bell hidden rather than the engine held.
    desktop::whenAPanelTakesIcons(this, [this] { showInThePanel(); });
}

void PanelIcon::showInThePanel()
{
    if (icon_)
        return;
    icon_ = new QSystemTrayIcon(this);
    const QString bell = QString::fromStdString((base::programFolder() / "cloche.png").string());
    icon_->setIcon(QIcon::fromTheme(QStringLiteral("tintalex"), QIcon(bell)));
    icon_->setToolTip(toolTip_);
    // The desktop shows the menu where it shows its panel's menus; a menu of our own at the
    // pointer would be a loose window on Wayland, with an entry in the task bar.
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            state_.forms.show(startup::FormId::Form4);
    });
    icon_->show();
}

PanelIcon::~PanelIcon() = default;

bool PanelIcon::shown() const { return icon_ && icon_->isVisible(); }

QString PanelIcon::toolTip() const { return toolTip_; }

void PanelIcon::refresh() { refreshAt(state_.services.clock.now()); }

void PanelIcon::refreshAt(const base::TimeOfDay& face)
{
    constexpr Caption kNext{"Next chime: %1:%2", "Prochain carillon : %1:%2"};
    constexpr Caption kSilent{"Chimes silent", "Carillon silencieux"};
    const std::int16_t langue = state_.settings.langue;
    const auto next = nextChime(state_.settings, face);
    QString line;
    if (next)
        line = QString::fromUtf8(kNext.in(langue))
                   .arg(next->hour, 2, 10, QLatin1Char('0'))
                   .arg(next->minute, 2, 10, QLatin1Char('0'));
    else
        line = QString::fromUtf8(kSilent.in(langue));
    toolTip_ = QStringLiteral("Horlobronzix\n") + line;
    if (icon_)
        icon_->setToolTip(toolTip_);
}

} // namespace windows
