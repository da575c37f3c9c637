#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tintalex in engine mode under libfaketime, on a private session bus with the
# stand-in notification service. Each box that comes unbidden is also a notification in the
# program's name, with its bell, its menu entry and the box's buttons as actions; an action
# answers the box, and none of ours is left once its box is answered. `tintalex /STOP` brings
# the stop question within a second whatever the engine does: paused, or inside the wait after
# a sound; to a program with no engine (its welcome window only) it says that no clock runs,
# and its box never holds the lock against a clock started meanwhile.
#
# usage: alert_answers.sh <bin folder>   (TINTALEX_TEST_TOOLS: where notification_standin is)
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
tools=${TINTALEX_TEST_TOOLS:?where notification_standin is}
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$(realpath "$0")")
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/alert_answers.py" "$bin" "$tools" "$work"
