#!/bin/bash
# The real engine on a private X server and session bus, stopped with SIGSTOP over an alarm's
# minute as a laptop closed before it: on the resume the alarm comes once, late, as its box and
# its notification saying so and when it was due, without its sound; a clock started after an
# alarm's minute shows nothing for it. The Python is missed_alarm.py.
#
# usage: missed_alarm.sh <bin folder>   (TINTALEX_TEST_TOOLS: where notification_standin is)
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
tools=$(realpath "${TINTALEX_TEST_TOOLS:?where notification_standin is}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here \
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/missed_alarm.py" "$bin" "$tools" "$work"
