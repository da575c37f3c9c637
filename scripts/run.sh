#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and opens it in its welcome window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-debian.sh" build run
# The tests are the test command's: their packages and their build are left out here.
bash "$root/scripts/build.sh" -DTINTALEX_TESTS=OFF
if [[ -x "$root/build/bin/bootbell" ]]; then
    exec "$root/build/bin/bootbell"
fi
exec "$root/build/bin/tintalex" /START
