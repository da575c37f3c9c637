// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_hints.h"

#include "desktop/log.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace desktop {

namespace {

// The xcb library allocates replies with malloc and leaves them to the caller, so they need free
// rather than delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only when
// the request itself fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                                        name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The Motif hints every X11 window manager reads for a frame's functions and decorations.
constexpr uint32_t kMwmHintsFunctions = 1;
constexpr uint32_t kMwmHintsDecorations = 2;
constexpr uint32_t kMwmFuncMove = 4;
constexpr uint32_t kMwmFuncClose = 32;
constexpr uint32_t kMwmDecorBorder = 2;
constexpr uint32_t kMwmDecorTitle = 8;
constexpr uint32_t kMwmDecorMenu = 16;

} // namespace

void applyFrameHints(QWindow& window, FrameHints hints)
{
    // Other platforms (offscreen among them) may answer for X11 without holding a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Asking for the id creates the native window if there is none yet, so the properties can be
    // set before the first showing.
    const auto id = static_cast<xcb_window_t>(window.winId());

    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    // The first word says which of the others count, here functions and decorations; the last two
    // stay unused. With a close button the functions are 4 + 32 = 36 and the decorations 2 + 8 +
    // 16 = 26, without one 4 and 10.
    const std::array<uint32_t, 5> motifHints{
        kMwmHintsFunctions | kMwmHintsDecorations,
        kMwmFuncMove | (hints.closeButton ? kMwmFuncClose : 0u),
        kMwmDecorBorder | kMwmDecorTitle | (hints.closeButton ? kMwmDecorMenu : 0u), 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, motifHints.size(),
                        motifHints.data());

    // A utility window: window managers give it a small title bar, no minimise button and no
    // task-bar entry.
    const xcb_atom_t type = atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t utility = atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1,
                        &utility);

    // Added to whatever state the window holds already; Qt merges its own into it on mapping.
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    // A window without the property yet answers with no type and format 0, which leaves the list
    // empty.
    if (const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, cookie, nullptr));
        reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: 8 bytes are 2 atoms.
        states.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t skip = atom(connection, name);
        // Calls are repeated before each showing, so a state already held is not added twice.
        if (skip != XCB_ATOM_NONE && std::find(states.begin(), states.end(), skip) == states.end())
            states.push_back(skip);
    }
    // Replaces the whole property, which is why the states already held were read first.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // Sends the queued changes now, ahead of the showing that follows. Success means only that
    // they were written, not that the window manager honours them.
    if (xcb_flush(connection) <= 0)
        qCWarning(logDesktop) << "could not ask the window manager for the window's frame";
}

} // namespace desktop
