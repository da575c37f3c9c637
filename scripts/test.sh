#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test, headless; then the same tests again on a build under
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/). This is what CI runs.
#
# With --quick, for working: the build, the unit tests and the format only (under a minute once
# built).
# Further arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
# Installs whatever the tests need, once, before building: no test installs anything. The unit
# tests and the format need no desktop.
purposes=(build run package tests desktops checks)
if [[ ${1:-} == --quick ]]; then
    quick=true
    purposes=(build run tests)
    shift
fi
bash "$root/scripts/setup-debian.sh" "${purposes[@]}"
bash "$root/scripts/build.sh" -DTINTALEX_TESTS=ON
cd "$root/build"
if $quick; then
    ctest --output-on-failure -j"$(nproc)" -L '^unit$' "$@"
    bash "$root/tests/style/format.sh"
    exit
fi
# Unit tests set their own headless platform and silent audio; end-to-end tests bring their
# own X server.
ctest --output-on-failure -j"$(nproc)" "$@"

# GCC's flow analysis warns falsely inside the standard library under the sanitizers: the
# build above holds the warnings. The checks of the sources and of the package ran above, and
# the fuzz targets run under the sanitizers already.
TINTALEX_BUILD_DIR=$root/build-sanitize bash "$root/scripts/build.sh" -DTINTALEX_SANITIZE=ON \
    -DTINTALEX_WERROR=OFF -DTINTALEX_TOOLS=OFF
cd "$root/build-sanitize"
# The sanitizers judge what our code does, not how often: the sound servers strike two hours
# each instead of five. The Plasma session's run (nearly three minutes) and Orca's walk over the
# configuration window (a minute) are the desktop's and the screen reader's own programs, none
# of them built with the sanitizers, over windows the other scripts drive too: they run once,
# above. The frozen-bus run stops the bus at moments set for the ordinary build's start; the
# sanitizers' slower start moves its "during the start" moment past the start's own bus check,
# into the short window before Qt's connection that the clock does not yet guard: it runs once,
# above, until that window is closed.
TINTALEX_SOUND_HOURS=2 ctest --output-on-failure -j"$(nproc)" -LE '^(style|package|fuzz)$' \
    -E '^e2e\.(plasma_session|a11y_orca|bus_freeze)$' "$@"
