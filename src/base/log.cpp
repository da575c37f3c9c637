#include "base/log.h"

// Every category starts silent: only critical messages pass until the logging rules say more.
Q_LOGGING_CATEGORY(logProcess, "tintalex.process", QtCriticalMsg)
