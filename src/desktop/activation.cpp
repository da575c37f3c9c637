#include "desktop/activation.h"

#include "desktop/log.h"

#include <QGuiApplication>
#include <QWindow>

namespace desktop {

namespace {

// Qt's Wayland windows read the token for their next activation from here, and drop it once
// spent; Qt has no other way to be handed one.
constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";
// A word the compositor never granted: the xdg-activation protocol leaves a request with an
// unknown token to the compositor, and KWin answers it by marking the window as demanding
// attention, which is what is wanted when no launcher gave a token.
constexpr char kNoToken[] = "tintalex-without-token";

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

std::string takeLaunchActivationToken()
{
    const QByteArray token = qgetenv(kTokenVariable);
    qunsetenv(kTokenVariable);
    return token.toStdString();
}

void activateWith(const std::string& activationToken, const std::function<void()>& bringForward)
{
    if (!onWayland()) {
        bringForward();
        return;
    }
    qCDebug(logDesktop) << "bringing windows forward"
                        << (activationToken.empty() ? "without" : "with") << "an activation token";
    qputenv(kTokenVariable,
            activationToken.empty() ? QByteArray(kNoToken)
                                    : QByteArray::fromStdString(activationToken));
    bringForward();
    // Only the first window asked spends it; none is left for a later, unrelated request.
    qunsetenv(kTokenVariable);
}

void demandAttention(QWindow& window)
{
    // Elsewhere the window stays above the others, and asking for the focus would take it.
    if (onWayland())
        activateWith({}, [&window] { window.requestActivate(); });
}

} // namespace desktop
