#include "startentry/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logStartEntry, "tintalex.startentry", base::kLogThreshold)
