/*
 * Defines the sound category, whose warnings stay silent until logging rules enable them.
 */
#include "audio/log.h"

Q_LOGGING_CATEGORY(logSound, "tintalex.sound", QtCriticalMsg)
