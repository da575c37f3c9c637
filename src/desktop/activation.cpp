// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/activation.h"

#include "desktop/gnome_banners.h"
#include "desktop/log.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>

namespace desktop {

namespace {

// Qt's Wayland windows read the token for their next activation from here, and drop it once
// spent; Qt has no other way to be handed one.
constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";
// GLib before 2.76 (GNOME 43's) hands a program launched from the shell only its
// startup-notification id, which mutter takes as an activation token as well. Qt's Wayland
// windows never spend it.
constexpr char kStartupIdVariable[] = "DESKTOP_STARTUP_ID";

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The part of the xdg-activation protocol asked for here, as its description declares it (the
// protocol's generated code is not installed with the compositors' libraries). libwayland
// takes the argument types unqualified.
const wl_interface* kNoTypes[] = {nullptr, nullptr};
const wl_message kTokenRequests[] = {
    {"set_serial", "uo", kNoTypes}, {"set_app_id", "s", kNoTypes}, {"set_surface", "o", kNoTypes},
    {"commit", "", kNoTypes},       {"destroy", "", kNoTypes},
};
const wl_message kTokenEvents[] = {{"done", "s", kNoTypes}};
const wl_interface kTokenInterface = {
    "xdg_activation_token_v1", 1, 5, kTokenRequests, 1, kTokenEvents};
const wl_interface* kTokenTypes[] = {&kTokenInterface};
const wl_message kActivationRequests[] = {{"destroy", "", kNoTypes},
                                          {"get_activation_token", "n", kTokenTypes},
                                          {"activate", "so", kNoTypes}};
const wl_interface kActivationInterface = {"xdg_activation_v1", 1, 3,
                                           kActivationRequests, 0, nullptr};
enum : uint32_t { kGetToken = 1, kCommitToken = 3 };

// How long the compositor may take to hand out a token; it answers at once when it is well.
constexpr int kTokenWaitMs = 500;

// Puts token where the next window activation takes it (none when empty) around bringForward.
void spend(const std::string& token, const std::function<void()>& bringForward)
{
    if (!token.empty())
        qputenv(kTokenVariable, QByteArray::fromStdString(token));
    bringForward();
    // Only the first window asked spends it; none is left for a later, unrelated request.
    qunsetenv(kTokenVariable);
}

// A word no compositor ever handed out. KWin answers an activation with a token it does not know
// by marking the window as demanding attention, which is what is wanted when no launcher gave
// a token; mutter ignores it.
constexpr char kNoToken[] = "tintalex-without-token";

// A token mutter hands out for no input event, asked for on a connection of its own. It lets no
// window take the focus: mutter answers an activation with it by marking the window as
// demanding attention. The answer takes a round trip: the connection is read as the event loop
// turns, so the windows show meanwhile, and bringForward runs once the token is there, or
// without one where the compositor gives none.
class UninvitedToken final : public QObject {
public:
    explicit UninvitedToken(std::function<void()> bringForward)
        : QObject(QCoreApplication::instance()), bringForward_(std::move(bringForward))
    {
        display_ = wl_display_connect(nullptr);
        if (!display_) {
            finish();
            return;
        }
        registry_ = wl_display_get_registry(display_);
        static const wl_registry_listener registryListener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* self = static_cast<UninvitedToken*>(data);
                if (!self->activation_ && std::strcmp(interface, kActivationInterface.name) == 0)
                    self->activation_ = static_cast<wl_proxy*>(
                        wl_registry_bind(registry, name, &kActivationInterface, 1));
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry_, &registryListener, this);
        // Answered once the registry has named every global.
        listed_ = wl_display_sync(display_);
        static const wl_callback_listener listedListener = {
            [](void* data, wl_callback*, uint32_t) { static_cast<UninvitedToken*>(data)->ask(); }};
        wl_callback_add_listener(listed_, &listedListener, this);
        wl_display_flush(display_);
        readable_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
        connect(readable_, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(kTokenWaitMs, this, [this] { finish(); });
    }

    ~UninvitedToken() override
    {
        if (token_)
            wl_proxy_destroy(token_);
        if (activation_)
            wl_proxy_destroy(activation_);
        if (listed_)
            wl_callback_destroy(listed_);
        if (registry_)
            wl_registry_destroy(registry_);
        if (display_)
            wl_display_disconnect(display_);
    }

private:
    void read()
    {
        if (wl_display_dispatch(display_) < 0)
            finish();
        else
            wl_display_flush(display_);
    }

    void ask()
    {
        if (!activation_) {
            finish();
            return;
        }
        token_ = wl_proxy_marshal_constructor(activation_, kGetToken, &kTokenInterface, nullptr);
        // The token's one event, "done", as libwayland calls a listener: a table of functions.
        static void (*tokenListener[])() = {
            reinterpret_cast<void (*)()>(+[](void* data, wl_proxy*, const char* token) {
                auto* self = static_cast<UninvitedToken*>(data);
                self->answer_ = token;
                self->finish();
            })};
        wl_proxy_add_listener(token_, tokenListener, this);
        wl_proxy_marshal(token_, kCommitToken);
    }

    void finish()
    {
        if (finished_)
            return;
        finished_ = true;
        qCDebug(logDesktop) << "the compositor's token for no input event:"
                            << (answer_.empty() ? "none" : answer_.c_str());
        spend(answer_, bringForward_);
        deleteLater();
    }

    std::function<void()> bringForward_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_callback* listed_ = nullptr;
    wl_proxy* activation_ = nullptr;
    wl_proxy* token_ = nullptr;
    QSocketNotifier* readable_ = nullptr;
    std::string answer_;
    bool finished_ = false;
};

} // namespace

std::string takeLaunchActivationToken()
{
    QByteArray token = qgetenv(kTokenVariable);
    qunsetenv(kTokenVariable);
    // On X11 the id stays for Qt, which tells the launcher with it that the start has ended.
    if (token.isEmpty() && onWayland())
        token = qgetenv(kStartupIdVariable);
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
    if (!activationToken.empty())
        spend(activationToken, bringForward);
    else if (OnGnomeDesktop())
        new UninvitedToken(bringForward);
    else
        // KWin would answer a request for a token of its own too, but looks the program up
        // first, holding every window for a fifth of a second.
        spend(kNoToken, bringForward);
}

void demandAttention(QWindow& window)
{
    // Elsewhere the window stays above the others, and asking for the focus would take it.
    if (onWayland())
        activateWith({}, [shown = QPointer<QWindow>(&window)] {
            if (shown)
                shown->requestActivate();
        });
}

} // namespace desktop
