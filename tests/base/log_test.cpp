// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/log.h"

#include <gtest/gtest.h>

// A failure is told unasked; the ordinary course waits to be turned on.
TEST(Log, WarningsPassByDefaultAndDebugWaits)
{
    EXPECT_TRUE(logProcess().isWarningEnabled());
    EXPECT_TRUE(logProcess().isCriticalEnabled());
    EXPECT_FALSE(logProcess().isInfoEnabled());
    EXPECT_FALSE(logProcess().isDebugEnabled());
}
