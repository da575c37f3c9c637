#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one libFuzzer target with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs it for a bounded time over its corpus. Exits 77 (skipped) when clang or its fuzzer
# runtime is missing.
#
# usage: tests/fuzz/run.sh <profile|numbers> [seconds] [work folder]
set -euo pipefail

target=${1:?profile or numbers}
seconds=${2:-60}
here=$(dirname "$(realpath "$0")")
src=$(realpath "$here/../../src")
work=${3:-$(mktemp -d /tmp/tintalex-fuzz-build-XXXXXX)}
mkdir -p "$work"

case $target in
profile) sources=("$src/classic/profile.cpp" "$src/classic/log.cpp" "$src/base/atomic_file.cpp"
    "$src/base/log.cpp" "$src/base/program.cpp" "$src/base/text.cpp") ;;
numbers) sources=("$src/startup/numbers.cpp") ;;
*) echo "unknown target $target" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
    echo "SKIP: clang++ is not installed (scripts/setup-debian.sh installs it)"
    exit 77
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    | clang++ -x c++ -fsanitize=fuzzer -o "$work/probe-$target" - 2>/dev/null; then
    echo "SKIP: clang++ has no libFuzzer runtime (package libclang-rt-14-dev)"
    exit 77
fi

# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$src" \
    "$here/${target}_fuzz.cpp" "${sources[@]}" \
    $(pkg-config --cflags --libs Qt6Core) -o "$work/$target"

# New inputs go to a scratch folder; the corpus in the repository is only read.
mkdir -p "$work/$target-found"
cd "$work"
status=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./$target" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/$target-" \
    -print_final_stats=1 "$work/$target-found" "$here/corpus/$target" >"$work/$target.log" 2>&1 \
    || status=$?
grep -E "^Done|stat::number_of_executed_units|ERROR|SUMMARY|runtime error|deadly signal" \
    "$work/$target.log" || true
if ((status != 0)); then
    tail -n 60 "$work/$target.log"
    for crash in "$work/$target"-crash-* "$work/$target"-leak-* "$work/$target"-timeout-*; do
        [[ -e $crash ]] && { echo "input $crash:"; od -c "$crash" | head -20; }
    done
    exit 1
fi
