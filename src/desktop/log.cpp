#include "desktop/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logDesktop, "tintalex.desktop", base::kLogThreshold)
Q_LOGGING_CATEGORY(logKeys, "tintalex.keys", base::kLogThreshold)
