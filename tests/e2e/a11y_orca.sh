#!/usr/bin/env bash
# Orca over the configuration window, headless: a private PulseAudio with a null sink,
# speech-dispatcher speaking through espeak-ng into it, and Orca logging every utterance. The
# window is walked with Tab from its first control to its last; each field must be spoken with
# its caption, and Space on the hourly sound field must open a menu whose items Orca reads.
# Prints the lines Orca spoke; with TINTALEX_A11Y_MEASURE=1 it only prints those of the walk.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
as_own_user
source "$(dirname "$0")/a11y.bash"
for tool in orca speech-dispatcher pulseaudio; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/setup-debian.sh)"
done

a11y_start 'cardemis= 1' 'calmedebut= 22' 'calmefin= 7'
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
wait_path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" 20 || fail "speech-dispatcher did not start"
start_group orca --replace --disable braille --debug-file="$WORK/orca.log" >"$WORK/orca.out" 2>&1

a11y_python a11y_orca.py "$WORK/orca.log" "${TINTALEX_A11Y_MEASURE:-0}"
