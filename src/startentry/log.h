#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logStartEntry) // tintalex.startentry: the log-on entry
