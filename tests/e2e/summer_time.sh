#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real engine across the four changes to and from summer time of Europe/Paris and
# America/New_York, and a day without one in each, its zone set by TZ and its clock by
# libfaketime, on a private X server and session bus: the hour after each change strikes the
# count the clock shows, counted in what SDL's disk driver wrote; the alarms of a skipped hour
# come once as it is skipped, and an alarm in a repeated hour once. The Python is
# summer_time.py.
#
# usage: summer_time.sh <bin folder>   (TINTALEX_TEST_TOOLS: where notification_standin is)
tools=$(realpath "${TINTALEX_TEST_TOOLS:?where notification_standin is}")
here=$(dirname "$(realpath "$0")")
source "$here/common.bash"
need_display "$@"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/summer_time.py" "$BIN" "$tools" "$WORK"
