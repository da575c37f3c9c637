#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ source the repository tracks follows .clang-format; names the lines that do not.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
    grep -o '^[^: ]*:[0-9]*' <<<"$report" | sort -u | head -40
    echo "Formatting differs: git ls-files '*.cpp' '*.h' | xargs clang-format -i"
    exit 1
fi
echo "${#files[@]} files formatted"
