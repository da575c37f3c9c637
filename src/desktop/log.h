// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logDesktop) // tintalex.desktop: D-Bus services, portal, panel icon
Q_DECLARE_LOGGING_CATEGORY(logKeys) // tintalex.keys: the stop keys
