/*
 * Defines the engine's log category, silent below critical unless logging rules enable more.
 */
#include "startup/log.h"

Q_LOGGING_CATEGORY(logEngine, "tintalex.engine", QtCriticalMsg)
