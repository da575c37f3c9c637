/*
 * Defines the sound logging category, enabled by default from base::kLogThreshold up.
 */
#include "audio/log.h"

#include "base/log.h"

Q_LOGGING_CATEGORY(logSound, "tintalex.sound", base::kLogThreshold)
