#!/bin/bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Temporary copies left beside a settings file when its writer is killed mid-write, 200 times
# (or $KILLS), and what is left after one more whole write.
#
# usage: tools/bench/profile_kills.sh [source folder]   (default: this checkout)
set -euo pipefail

here=$(dirname "$(realpath "$0")")
src=$(realpath "${1:-$here/../..}")/src
work=$(mktemp -d "${TMPDIR:-/tmp}/tintalex-kills-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The profile writer and what it needs, in this layout or in the older one-folder layout.
sources=()
for file in "$src"/{platform,classic,base}/{profile,atomic_file,log,program,text}.cpp; do
    [[ -e $file ]] && sources+=("$file")
done
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC -I"$src" "$here/profile_writer.cpp" "${sources[@]}" \
    $(pkg-config --cflags --libs Qt6Core) -o "$work/writer"

file="$work/settings/kill.ini"
mkdir -p "$work/settings"
python3 -c "print('[chimes]\nkeep=1\n' + ';' * 300000)" >"$file"
for ((i = 0; i < ${KILLS:-200}; i++)); do
    "$work/writer" "$file" &
    sleep "0.0$((RANDOM % 50 + 10))"
    kill -9 $!
    wait $! 2>/dev/null || true
done
count() { find "$work/settings" -name '.kill.ini.*' | wc -l; }
size() { du -sk --exclude=kill.ini "$work/settings" | cut -f1; }
echo "after ${KILLS:-200} kills: $(count) temporary copies, $(size) KB beside the file"
"$work/writer" "$file" 1
echo "after one more write: $(count) temporary copies"
