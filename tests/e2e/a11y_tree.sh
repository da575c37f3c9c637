#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window of the real program as a screen reader finds it on the accessibility bus, under
# xfwm4: the welcome window, configuration, the sound-field menu, the sound chooser, the daily
# alarms, a message box with its icon, and About, each reached from the keyboard. Prints a
# table (window, controls without a name of their own, fields whose caption beside them
# neither labels nor names them, option buttons) and fails unless both counts are 0 in every
# window and the hourly and chooser options are heard as option buttons.
# With TINTALEX_A11Y_MEASURE=1 it only prints the table, reaching by the mouse what the
# keyboard cannot reach (to measure another build).
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
source "$(dirname "$0")/a11y.bash"

a11y_start 'cardemis= 1' 'calmedebut= 22' 'calmefin= 7' 'NomAlarm1=Tea' 'HeureAlarm1= 7' 'MinuteAlarm1= 30' 'ActifAlarm1= 1'
a11y_python a11y_tree.py "${TINTALEX_A11Y_MEASURE:-0}"
