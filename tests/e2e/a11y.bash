# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The accessibility session of the a11y_*.sh scripts: source after common.bash and
# desktops.bash. a11y_start brings up Xvfb with xfwm4, a private session bus and the
# accessibility bus on it, as a desktop does, and an English settings file (plus any lines
# given); a11y_orca_start adds Orca, speaking into a private sound server and logging each
# utterance; a11y_python MODULE ARGS... runs the script's Python module beside it (the program
# folder, then ARGS as its arguments) in Debian's Python, which has the pyatspi binding.

A11Y_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

a11y_start() {
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        fail "Debian's python3-pyatspi is missing (scripts/setup-debian.sh desktops)"
    mkdir -p "$XDG_CONFIG_HOME/tintalex"
    printf '[chimes]\nlangue= 0\n' >"$XDG_CONFIG_HOME/tintalex/zvq123.ini"
    local line
    for line in "$@"; do echo "$line" >>"$XDG_CONFIG_HOME/tintalex/zvq123.ini"; done
    x11_start xfwm4
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null || fail "the accessibility bus did not start"
    # The sound chooser lists the current folder: the program's own, with its bell.
    cd "$BIN" || fail "no program folder $BIN"
}

# A private PulseAudio with a null sink, speech-dispatcher speaking through espeak-ng into it,
# and Orca logging every utterance to $WORK/orca.log. Orca's --replace ends every other Orca of
# its user: a script that starts it runs as a user of its own (as_own_user).
a11y_orca_start() {
    local tool
    for tool in orca speech-dispatcher pulseaudio; do
        command -v $tool >/dev/null || fail "$tool is missing (scripts/setup-debian.sh desktops)"
    done
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse-native
    start_group pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse-native" \
        -L "module-null-sink sink_name=silence" >"$WORK/pulse.log" 2>&1
    wait_path "$XDG_RUNTIME_DIR/pulse-native" 20 || fail "PulseAudio did not start"
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
    start_group speech-dispatcher -s -t 0 >"$WORK/speechd.log" 2>&1
    wait_path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" 20 ||
        fail "speech-dispatcher did not start"
    start_group orca --replace --disable braille --debug-file="$WORK/orca.log" >"$WORK/orca.out" 2>&1
}

a11y_python() {
    WORK=$WORK PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$A11Y_HELPERS \
        timeout 400 /usr/bin/python3 "$A11Y_HELPERS/$1" "$BIN" "${@:2}"
}
