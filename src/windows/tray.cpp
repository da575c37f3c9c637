#include "windows/tray.h"

#include "base/program.h"
#include "desktop/log.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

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
    : QObject(&engine)
    , state_(state)
    , menu_(std::make_unique<QMenu>())
    , icon_(new QSystemTrayIcon(this))
    , refresher_(new QTimer(this))
{
    const QString bell = QString::fromStdString((base::programFolder() / "cloche.png").string());
    icon_->setIcon(QIcon::fromTheme(QStringLiteral("tintalex"), QIcon(bell)));
    const bool french = state_.settings.langue == 1;
    menu_->addAction(french ? QStringLiteral("Arrêter Horlobronzix…")
                            : QStringLiteral("Stop Horlobronzix…"),
                     this, std::move(askStop));
    menu_->addAction(QStringLiteral("Welcome / Bienvenue"), this,
                     [this] { state_.forms.show(startup::FormId::Form4); });
    icon_->setContextMenu(menu_.get());
    // A left click on the bell offers the same menu.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger)
            menu_->popup(QCursor::pos());
    });
    connect(menu_.get(), &QMenu::aboutToShow, this, &PanelIcon::refresh);
    // The settings can change under it; once a minute keeps the tooltip true at little cost.
    refresher_->setTimerType(Qt::VeryCoarseTimer);
    connect(refresher_, &QTimer::timeout, this, &PanelIcon::refresh);
    refresher_->start(60 * 1000);
    refresh();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->show();
    else
        qCDebug(logDesktop) << "no panel takes icons here: the bell stays hidden";
}

PanelIcon::~PanelIcon() = default;

bool PanelIcon::shown() const { return icon_->isVisible(); }

QString PanelIcon::toolTip() const { return icon_->toolTip(); }

void PanelIcon::refresh()
{
    const bool french = state_.settings.langue == 1;
    const auto next = nextChime(state_.settings, state_.services.clock.now());
    QString line;
    if (next)
        line = (french ? QStringLiteral("Prochain carillon : %1:%2")
                       : QStringLiteral("Next chime: %1:%2"))
                   .arg(next->hour, 2, 10, QLatin1Char('0'))
                   .arg(next->minute, 2, 10, QLatin1Char('0'));
    else
        line = french ? QStringLiteral("Carillon silencieux") : QStringLiteral("Chimes silent");
    icon_->setToolTip(QStringLiteral("Horlobronzix\n") + line);
}

} // namespace windows
