#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every shell script the repository tracks passes shellcheck (its settings in .shellcheckrc), or
# every Python file pyflakes (no name used undefined, no import or variable left unused); names
# the findings when one does not.
# Usage: scripts.sh shell|python
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
case ${1:-} in
    shell) check=(shellcheck --format=gcc) patterns=('*.sh' '*.bash' .ci/run) ;;
    python) check=(pyflakes3) patterns=('*.py') ;;
    *) echo "usage: scripts.sh shell|python"; exit 1 ;;
esac
command -v "${check[0]}" >/dev/null ||
    { echo "${check[0]} missing: bash scripts/setup-debian.sh tests"; exit 1; }
mapfile -t files < <(git ls-files "${patterns[@]}")
if ! "${check[@]}" "${files[@]}"; then
    echo "${check[0]} found the above in ${#files[@]} files"
    exit 1
fi
echo "${#files[@]} files pass ${check[0]}"
