#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The real tintalex in engine mode (no switch) a few seconds before a full hour, its clock set
# by libfaketime and its sound written by SDL's disk driver: the strokes of twelve o'clock are
# counted in the samples and their spacing measured in them, for the bell and for the cuckoo.
#
# usage: engine_strikes.sh <bin folder>
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$(realpath "$0")")
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 "$here/engine_strikes.py" "$bin" "$work"
