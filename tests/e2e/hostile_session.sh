#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tintalex in engine mode under libfaketime, its sound written by SDL's disk driver,
# in sessions that try to hold it up: a session bus that takes connections and never answers,
# a dbus-daemon stopped with SIGSTOP, and 20,000 idle connections to its socket for later
# starts. Each time the 07:00 strike comes on time with the bell's seven strokes, and /STOP is
# answered (twice: the stop question it raises sends a desktop notification, which must not
# hold the engine either). Last, the socket is replaced while the clock runs and /STOP is
# still answered.
#
# usage: hostile_session.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$(realpath "$0")")
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/hostile_session.py" "$bin" "$work"
