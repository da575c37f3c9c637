#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real engine on a private X server and session bus, stopped with SIGSTOP over an alarm's
# minute as a laptop closed before it: on the resume the alarm comes once, late, as its box and
# its notification saying so and when it was due, without its sound; a clock started after an
# alarm's minute shows nothing for it. The Python is missed_alarm.py.
#
# usage: missed_alarm.sh <bin folder>   (TINTALEX_TEST_TOOLS: where notification_standin is)
tools=$(realpath "${TINTALEX_TEST_TOOLS:?where notification_standin is}")
here=$(dirname "$(realpath "$0")")
source "$here/common.bash"
need_display "$@"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/missed_alarm.py" "$BIN" "$tools" "$WORK"
