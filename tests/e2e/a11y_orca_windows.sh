#!/usr/bin/env bash
# Orca over the daily alarms, the configuration and the sound chooser, walked by Tab under xfwm4
# (see a11y_orca_windows.py): every field spoken by a name that says what and which, a
# quiet-hour list saying each new hour, the chooser opening on a chosen file and naming its
# folder.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
source "$(dirname "$0")/a11y.bash"

a11y_start
a11y_orca_start
a11y_python -m a11y_orca_windows "$WORK/orca.log"
