#!/bin/bash
# The real engine across the four changes to and from summer time of Europe/Paris and
# America/New_York, and a day without one in each, its zone set by TZ and its clock by
# libfaketime, on a private X server and session bus: the hour after each change strikes the
# count the clock shows, counted in what SDL's disk driver wrote; the alarms of a skipped hour
# come once as it is skipped, and an alarm in a repeated hour once. The Python is
# summer_time.py.
#
# usage: summer_time.sh <bin folder>   (TINTALEX_TEST_TOOLS: where notification_standin is)
set -euo pipefail
bin=$(realpath "${1:?bin folder}")
tools=$(realpath "${TINTALEX_TEST_TOOLS:?where notification_standin is}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here \
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/summer_time.py" "$bin" "$tools" "$work"
