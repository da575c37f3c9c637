#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# A client flooding the running clock's channel for later starts over a full hour: seven
# o'clock still strikes seven on time, and the memory the flood took is given back.
#
# usage: channel_flood.sh <bin folder>
source "$(dirname "$0")/common.bash"
need_display "$@"

PYTHONDONTWRITEBYTECODE=1 python3 "$(dirname "$(realpath "$0")")/channel_flood.py" "$BIN" "$WORK"
