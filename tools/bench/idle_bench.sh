#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The idle chime engine beside the floor of its design, a bare Qt program with one 2-second
# timer, and beside gnome-clocks when it is installed: wake-ups and CPU per idle minute and the
# memory each holds, each program with a fresh home, its own session bus and its own X server,
# on the real clock. The Python is idle_bench.py.
#
# usage: tools/bench/idle_bench.sh <bin folder> [sample seconds (120)] [settle seconds (20)]
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /tmp/tintalex-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -O2 -fPIC -o "$work/floor" "$here/engine_baseline.cpp" $(pkg-config --cflags --libs Qt6Widgets)
PYTHONDONTWRITEBYTECODE=1 python3 "$here/idle_bench.py" "$bin" "$work" "${2:-120}" "${3:-20}"
