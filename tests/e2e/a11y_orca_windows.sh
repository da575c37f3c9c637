#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Orca over the welcome window, the daily alarms, the configuration and the sound chooser,
# walked by Tab under xfwm4 (see a11y_orca_windows.py): every field spoken by a name that says
# what and which, the language switch, a refused hour's reason, the hourly choices' places and
# each new quiet hour spoken, the chooser opening on a chosen file and naming its folder.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
as_own_user
source "$(dirname "$0")/a11y.bash"

a11y_start
a11y_orca_start
a11y_python a11y_orca_windows.py "$WORK/orca.log"
