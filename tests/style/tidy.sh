#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every src/ and tests/ source the build compiles passes the checks in .clang-tidy; names the
# findings when one does not. Needs a configured and built tree: test sources include the
# files Qt's moc generates.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: tidy.sh BUILD_DIR}
database="$build/compile_commands.json"
[[ -f $database ]] || { echo "No $database: configure the build first"; exit 1; }
command -v run-clang-tidy >/dev/null || { echo "run-clang-tidy missing: bash scripts/setup-debian.sh tests"; exit 1; }

# Only the project's own sources: generated files live under the build folder and tools/ holds
# generators that never ship.
pattern=$(python3 -c 'import re, sys; print("^" + re.escape(sys.argv[1]) + "/(src|tests)/.*\\.cpp$")' "$root")
count=$(python3 - "$database" "$pattern" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
print(len({e["file"] for e in entries if re.search(sys.argv[2], e["file"])}))
PY
)
if ((count == 0)); then
    echo "No source of $root in $database"
    exit 1
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! run-clang-tidy -quiet -p "$build" -j"$(nproc)" "$pattern" >"$report" 2>&1; then
    # run-clang-tidy always colours its output; the test log reads better plain.
    sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -E '(warning|error):' | sort -u
    echo "clang-tidy found the above in $count files"
    exit 1
fi
echo "$count files pass clang-tidy"
