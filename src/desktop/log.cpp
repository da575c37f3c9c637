// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logDesktop, "tintalex.desktop", base::kLogThreshold)
Q_LOGGING_CATEGORY(logKeys, "tintalex.keys", base::kLogThreshold)
