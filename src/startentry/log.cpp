/*
 * Defines the category with a critical threshold, so its warnings stay hidden unless logging rules
 * enable them.
 */
#include "startentry/log.h"

Q_LOGGING_CATEGORY(logStartEntry, "tintalex.startentry", QtCriticalMsg)
