#include "platform/log.h"

// Every category starts silent: only critical messages pass until the logging rules say more.
Q_LOGGING_CATEGORY(logSound, "tintalex.sound", QtCriticalMsg)
Q_LOGGING_CATEGORY(logSettings, "tintalex.settings", QtCriticalMsg)
Q_LOGGING_CATEGORY(logEngine, "tintalex.engine", QtCriticalMsg)
Q_LOGGING_CATEGORY(logKeys, "tintalex.keys", QtCriticalMsg)
Q_LOGGING_CATEGORY(logDesktop, "tintalex.desktop", QtCriticalMsg)
Q_LOGGING_CATEGORY(logStartEntry, "tintalex.startentry", QtCriticalMsg)
