#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds everything into build/ (the programs and their files in build/bin/), or
# into $TINTALEX_BUILD_DIR; further arguments go to CMake (e.g. -DTINTALEX_SANITIZE=ON). Installs
# what compiling needs; its callers install what they need beyond that first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTALEX_BUILD_DIR:-$root/build}
bash "$root/scripts/setup-debian.sh" build
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTALEX_WERROR=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
cmake --build "$build" -j"$(nproc)"
