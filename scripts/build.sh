#!/usr/bin/env bash
# Configures and builds everything into build/ (the programs and their files in build/bin/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTALEX_WERROR=ON "$@"
cmake --build "$root/build" -j"$(nproc)"
