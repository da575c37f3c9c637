#pragma once

#include <QLoggingCategory>

// What the program tells a curious person about why something did not happen. Every library
// has a category of its own, silent unless turned on, e.g. QT_LOGGING_RULES="tintalex.*=true";
// failures go to qCWarning, the ordinary course of events to qCDebug.
Q_DECLARE_LOGGING_CATEGORY(logProcess) // tintalex.process: folders, one running copy, /STOP, files
