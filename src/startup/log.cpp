/*
 * Defines the engine's logging category; base::kLogThreshold sets its default minimum severity.
 */
#include "startup/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logEngine, "tintalex.engine", base::kLogThreshold)
