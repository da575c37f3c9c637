#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window on a 1366x768 screen at 100, 125 and 150 % and on a 1920x1080 screen at 200 %
# (Qt's scale factor on Xvfb with xfwm4): each one's frame, as the window manager places it,
# must lie inside the screen, scrolling inside where it must. One private X server a case.
if [[ $# -eq 1 ]]; then
    for case in "1366 768 1" "1366 768 1.25" "1366 768 1.5" "1920 1080 2"; do
        read -r width height scale <<<"$case"
        bash "$0" "$1" "$width" "$height" "$scale" || exit 1
    done
    exit 0
fi
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
source "$(dirname "$0")/a11y.bash"

export X11_SCREEN=$2x$3
a11y_start
a11y_python a11y_fit.py "$2" "$3" "$4"
