/*
 * Defines the settings log category, whose warnings stay hidden unless a logging rule enables
 * them.
 */
#include "classic/log.h"

Q_LOGGING_CATEGORY(logSettings, "tintalex.settings", QtCriticalMsg)
