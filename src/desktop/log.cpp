/*
 * Both categories stay silent below critical until logging rules enable them.
 */
#include "desktop/log.h"

Q_LOGGING_CATEGORY(logDesktop, "tintalex.desktop", QtCriticalMsg)
Q_LOGGING_CATEGORY(logKeys, "tintalex.keys", QtCriticalMsg)
