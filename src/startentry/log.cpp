// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startentry/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logStartEntry, "tintalex.startentry", base::kLogThreshold)
