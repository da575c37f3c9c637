#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The boxes that come unbidden, with Orca, under xfwm4 with the accessibility bus: an alarm's box
# (the clock under libfaketime a few seconds before its alarm) and the stop question (tintalex
# /STOP), each coming while the person types into another program. Orca must speak each within
# two seconds, the keyboard must stay with that program, and once the person has gone to the box
# by Alt+Tab, Return or Space must answer it.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
as_own_user
source "$(dirname "$0")/a11y.bash"

a11y_start 'NomAlarm1=Take the pills' 'HeureAlarm1= 7' 'MinuteAlarm1= 30' 'ActifAlarm1= 1' \
    'MessageAlarm1= 1' 'SonAlarm1=beep'
a11y_orca_start
a11y_python a11y_boxes.py "$WORK/orca.log"
