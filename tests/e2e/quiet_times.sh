#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tintalex in engine mode under libfaketime, its sound written by SDL's disk driver:
# quiet hours 22-7 keep 23:00 silent and let 07:00 strike seven; a session whose notification
# service reports Inhibited keeps 08:00 silent while one that does not strikes; volume 50 %
# halves the strokes' amplitude.
#
# usage: quiet_times.sh <bin folder>   (TINTALEX_TEST_TOOLS: where notification_standin is)
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
tools=${TINTALEX_TEST_TOOLS:?where notification_standin is}
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$(realpath "$0")")
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/quiet_times.py" "$bin" "$tools" "$work"
