#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real engine stopped with SIGSTOP in the middle of seven o'clock, as a laptop closed
# just after the hour, and woken after the rest of the strike was due: the strokes left ring
# no more, since every one of them would come late and tell a wrong time.
#
# usage: strike_after_pause.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$(realpath "$0")")
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/strike_after_pause.py" "$bin" "$work"
