// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>

#include <chrono>
#include <functional>

class QObject;

namespace desktop {

// The session bus is reached from a thread of its own. Connecting to a bus that accepts and
// never answers, or calling a stopped service, holds up that thread alone: the engine's
// thread never waits on another process for the bus.

// Whether the session has a bus to reach: an address, or the runtime folder's bus. Without
// either, the D-Bus library would try to launch a bus of its own.
bool sessionBusExpected();

// Looks whether the session bus answers at all, before anything in the process reaches it;
// where it does not within a few seconds, every library (Qt, its accessibility bridge and input
// methods, which ask it on the main thread) fails at once instead of waiting on it for good. The
// D-Bus library first forgets any address an earlier start read
// (audio::StartSdlWithoutSessionBus). Call first thing, before the application is made.
void checkSessionBus();

// Starts connecting, so that the bus is there before the first chime needs it.
void connectSessionBus();

// Runs job on the bus's thread after the connection attempt, in the order asked, with the
// bus; where the session has none, the connection handed over is not connected.
void onSessionBusThread(std::function<void(const QDBusConnection& bus)> job);

// Runs ask on the bus's thread after the connection attempt, with the bus as for
// onSessionBusThread, then then(its answer) in the main thread, unless context is gone by then.
// A bus that never answers never ends it.
void askOnSessionBusThread(const QObject* context,
                           std::function<QString(const QDBusConnection& bus)> ask,
                           std::function<void(const QString& answer)> then);

// Ends the bus's thread, waiting at most limit. False when the thread is held in a wait on
// the bus: the D-Bus library's own thread is then held too, and the process has to end
// without the library's clean-up, which would wait for it for good.
bool endSessionBus(std::chrono::milliseconds limit);

} // namespace desktop
