#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Every library of src/ includes only its own headers and those of the libraries the map of the
# layers in ARCHITECTURE.md lets it use; names each include that reaches elsewhere. The build
# cannot tell, as every library has all of src/ on its include path.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

# The map, library by library: what lies below each, less the backends (audio, desktop) where
# the map keeps them out (only the programs pick them; the windows use desktop), and never
# one of two side by side (audio and desktop, sound and startentry) in the other.
declare -A may_use=(
    [base]=""
    [classic]="base"
    [audio]="classic base"
    [desktop]="classic base"
    [sound]="classic base"
    [startentry]="classic base"
    [startup]="sound startentry classic base"
    [engine]="startup sound startentry classic base"
    [windows]="engine startup sound startentry desktop classic base"
    [launcher]="desktop classic base"
)

status=0
for folder in src/*/; do
    library=$(basename "$folder")
    if [[ ! -v "may_use[$library]" ]]; then
        echo "src/$library/: not on the map; give it its place in ARCHITECTURE.md and in $0"
        status=1
        continue
    fi
    allowed=" $library ${may_use[$library]} "
    while IFS=: read -r file line used; do
        [[ -v "may_use[$used]" && $allowed != *" $used "* ]] || continue
        echo "$file:$line: $library includes a header of $used, which it may not use"
        status=1
    done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$folder" |
        sed -E 's/^([^:]*:[0-9]+):.*"([a-z_]+)\/.*$/\1:\2/')
done
[[ $status -eq 0 ]] && echo "every library keeps to its layer"
exit "$status"
