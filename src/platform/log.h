#pragma once

#include <QLoggingCategory>

// What the program tells a curious person about why something did not happen: a sound that
// could not play, a file that could not be read or written, a key that could not be asked.
// Silent unless turned on, e.g. QT_LOGGING_RULES="tintalex.*=true" (or "tintalex.sound=true").
// Failures go to qCWarning, the ordinary course of events to qCDebug.
Q_DECLARE_LOGGING_CATEGORY(logSound) // tintalex.sound: the device, SDL, the mixer, MIDI
Q_DECLARE_LOGGING_CATEGORY(logSettings) // tintalex.settings: the settings and win.ini files
Q_DECLARE_LOGGING_CATEGORY(logEngine) // tintalex.engine: ticks, chimes, alarms
Q_DECLARE_LOGGING_CATEGORY(logKeys) // tintalex.keys: the stop keys, /STOP requests
Q_DECLARE_LOGGING_CATEGORY(logDesktop) // tintalex.desktop: D-Bus services, portal, panel icon
Q_DECLARE_LOGGING_CATEGORY(logStartEntry) // tintalex.startentry: the log-on entry
