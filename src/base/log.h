// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// What the program tells about why something did not happen. Every library has a category of
// its own; failures go to qCWarning, the ordinary course of events to qCDebug.
namespace base {
// Where every category starts: failures (a stream that died, sounds dropped, a file not
// written) reach standard error, and so the journal, unasked; the ordinary course waits to be
// turned on, e.g. QT_LOGGING_RULES="tintalex.*=true".
inline constexpr QtMsgType kLogThreshold = QtWarningMsg;
} // namespace base

Q_DECLARE_LOGGING_CATEGORY(logProcess) // tintalex.process: folders, one running copy, /STOP, files
