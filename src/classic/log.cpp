// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logSettings, "tintalex.settings", base::kLogThreshold)
