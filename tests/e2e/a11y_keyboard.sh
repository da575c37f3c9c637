#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# A person without a mouse, under xfwm4 with the accessibility bus: from the welcome window,
# picks the bell as the hourly sound (the hourly option by the arrows, the sound field's menu by
# Space, the chooser's file by typing its name) and sets alarm 10, which the frames show only
# once the scroll bar is moved from the keyboard, with a message, on, and the beep chosen
# through its sound field's menu. Only keys are sent; the accessibility bus tells where the
# focus is after each. The settings file must then hold both.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
source "$(dirname "$0")/a11y.bash"

a11y_start
a11y_python a11y_keyboard.py "$XDG_CONFIG_HOME/tintalex/zvq123.ini"
