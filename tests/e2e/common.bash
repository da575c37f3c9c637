# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a private home for the run and small checks.
set -euo pipefail

# shellcheck disable=SC2034 # read by the scripts that source this
BIN=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/tintalex-e2e-XXXXXX)
# Nothing a script started outlives it: a leftover program would hold ctest's output open.
# Scripts that start more than plain jobs add a function of their own to CLEANUP_HOOKS.
CLEANUP_HOOKS=()
cleanup() {
    local status=$?
    local hook running
    for hook in "${CLEANUP_HOOKS[@]}"; do "$hook" || true; done
    running=$(jobs -p)
    # shellcheck disable=SC2086 # one word a job
    [[ -z $running ]] || kill $running 2>/dev/null || true
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The environment that starts a program's clock at $1 (YYYY-MM-DD HH:MM:SS) and lets it run on
# from there, in FAKE_CLOCK (VAR=VALUE words), as fake_clock.py makes it for the Python tests.
fake_clock() {
    local words
    words=$(PYTHONDONTWRITEBYTECODE=1 python3 "$(dirname "${BASH_SOURCE[0]}")/fake_clock.py" "$1") ||
        exit 1
    # shellcheck disable=SC2034 # read by the caller
    mapfile -t FAKE_CLOCK <<<"$words"
}

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# Starts Xvfb on a display it picks itself, so that runs side by side never take the same one
# (xvfb-run -a looks for a free one and then starts, and two runs may pick one), and sets
# DISPLAY. Started by "$@" (start_group of desktops.bash), or as a job of the script.
xvfb_start() {
    local fd_file=$WORK/x-displayfd
    local xvfb=(sh -c "exec Xvfb -displayfd 3 -screen 0 ${X11_SCREEN:-1280x1024}x24 -nolisten tcp 3>'$fd_file' 2>>'$WORK/xvfb.log'")
    rm -f "$fd_file"
    if (($#)); then "$@" "${xvfb[@]}"; else "${xvfb[@]}" & fi
    # The display's number is whole once its line ends.
    for ((i = 0; i < 200; i++)); do
        [[ -f $fd_file && $(wc -l <"$fd_file") -ge 1 ]] && break
        sleep 0.1
    done
    [[ -f $fd_file && $(wc -l <"$fd_file") -ge 1 ]] || fail "Xvfb did not start"
    DISPLAY=:$(tr -dc 0-9 <"$fd_file")
    export DISPLAY
}

# The programs' windows on a private X server (whatever platform the rest of the test run uses).
need_display() {
    xvfb_start
    export QT_QPA_PLATFORM=xcb
}

# Waits up to $2 seconds (default 30: a loaded machine starts windows slowly) for a window
# whose title is exactly $1; prints its id.
wait_window() {
    local title=$1 limit=${2:-30} id
    for ((i = 0; i < limit * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 30 seconds for a clock to listen for later starts in the runtime folder $1
# (default $XDG_RUNTIME_DIR): it holds the lock and runs.
wait_listening() {
    for ((i = 0; i < 300; i++)); do
        compgen -G "${1:-$XDG_RUNTIME_DIR}/tintalex-*.socket" >/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds (default 30) for process $1 to end.
wait_gone() {
    for ((i = 0; i < ${2:-30} * 10; i++)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Presses a key in window $1 (there is no window manager to give it the focus).
press_in() {
    xdotool windowfocus "$1" 2>/dev/null || true
    xdotool key --clearmodifiers "$2"
}
