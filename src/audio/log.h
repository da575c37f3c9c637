#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logSound) // tintalex.sound: the device, SDL, the mixer, MIDI
