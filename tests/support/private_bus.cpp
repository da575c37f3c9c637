// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_bus.h"

#include "private_env.h"

namespace testenv {

// Runs a dbus-daemon of its own on a config written under the test's root, and takes the bus
// address from the first line the daemon prints; connect() then opens named connections to that
// address and remembers the names for the destructor.
PrivateBus::PrivateBus()
{
    const auto config = root() / "bus.conf";
    writeFile(config, R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    daemon_.start("dbus-daemon",
                  {"--config-file=" + QString::fromStdString(config.string()), "--nofork",
                   "--print-address=1"});
    daemon_.waitForReadyRead(10000);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // Qt keeps a named connection open until it is disconnected by name, so they are closed here
    // while the daemon still runs.
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

} // namespace testenv
