#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file the repository tracks says under which licence it is given, in its own header or
# in .reuse/dep5 for pictures, recordings and data; names the files that do not.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
if ! report=$(reuse lint 2>&1); then
    sed -n '/MISSING COPYRIGHT AND LICENSING INFORMATION/,/^# SUMMARY/p' <<<"$report" | head -40
    echo "Give each file its two SPDX lines (copyright and licence) or a place in .reuse/dep5"
    exit 1
fi
echo "every file carries its licence"
