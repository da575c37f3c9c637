#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logSettings) // tintalex.settings: the settings and win.ini files
