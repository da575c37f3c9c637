#include "base/log.h"

Q_LOGGING_CATEGORY(logProcess, "tintalex.process", base::kLogThreshold)
