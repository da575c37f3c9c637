#!/usr/bin/env bash
# Builds everything and runs every test, headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
# Unit tests set their own headless platform and silent audio; end-to-end tests bring their
# own X server.
ctest --output-on-failure -j"$(nproc)" "$@"
