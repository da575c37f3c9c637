#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logEngine) // tintalex.engine: the start, ticks, chimes, alarms
