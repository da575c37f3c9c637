#include "classic/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logSettings, "tintalex.settings", base::kLogThreshold)
