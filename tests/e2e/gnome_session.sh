#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a real GNOME session (gnome-shell headless on Wayland with its own notification
# server, the settings daemon's media keys and dconf), as a person at work sees the clock's
# boxes: someone types on into a full-screen program at eight keys a second while the stop
# question and an alarm's box come. No box is answered by that typing; each is answered on
# purpose (a click on it then Escape, or its notification's action) and then none of its
# notifications is left in the shell's message tray; each box's banner shows at once, held back
# by none answered before; Ctrl+F11 bound the way the configuration window binds it, and
# `tintalex /STOP`, bring the stop question within a second, paused or running. Prints each
# run's figures: the keys the boxes took from the program in use are counted, not judged (the
# shell gives a new window the keyboard whatever the program asks). A second start, from the
# menu entry as the dash starts it and from a terminal: with only the chimes running it opens
# the welcome window; a covered welcome window comes forward with the launch's token and asks
# to be seen without one.
#
# usage: gnome_session.sh <bin folder>   (TINTALEX_E2E_SHOTS: a folder to keep screenshots in)
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
unshare --pid --fork --mount true 2>/dev/null ||
    { echo "SKIP: this machine gives the test no namespaces of its own"; exit 77; }
desktop_user
# The session has a /tmp of its own, and its user may not read the checkout: it gets copies of
# the programs and of the test's Python files in the run's folder.
if [[ $DESKTOP_BIN != "$DESKTOP_HOME"/* ]]; then
    DESKTOP_BIN=$DESKTOP_HOME/bin
    cp -r "$BIN" "$DESKTOP_BIN"
fi
here=$DESKTOP_HOME/tests
mkdir -p "$here"
cp "$(dirname "$0")"/{gnome_alerts,typing_window,engine_home,fake_clock}.py "$here/"
shots=$DESKTOP_HOME/shots
mkdir -p "$shots" && chown -R "$DESKTOP_USER:" "$shots" "$here" "$DESKTOP_BIN"
keep_shots() {
    [[ -n ${TINTALEX_E2E_SHOTS:-} ]] || return 0
    mkdir -p "$TINTALEX_E2E_SHOTS" && cp "$shots"/*.png "$TINTALEX_E2E_SHOTS/" 2>/dev/null
    echo "screenshots: $TINTALEX_E2E_SHOTS"
}
CLEANUP_HOOKS=(keep_shots "${CLEANUP_HOOKS[@]}")

# A namespace of its own: its X display (XWayland's :0, lock file and abstract socket) meets
# nothing else on the machine, and the shell finds no logind (/run/systemd hidden), so it runs
# without a seat; a system bus of its own. The run's folder is mounted back into its /tmp.
# Ending the namespace's first process ends everything started inside.
# shellcheck disable=SC2016 # expanded by the namespace's shell
start_group env --chdir="$WORK" unshare --pid --fork --mount --net --propagation private \
    --kill-child bash -c '
        mount -t proc proc /proc
        mount -t tmpfs -o mode=1777 tmpfs /tmp
        mkdir -p "$1" /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
        mount --no-canonicalize --bind . "$1" # "." still the run folder, under the new /tmp
        mkdir -p /run/dbus && mount -t tmpfs tmpfs /run/dbus
        [ ! -d /run/systemd ] || mount -t tmpfs tmpfs /run/systemd
        dbus-daemon --system --fork
        touch "$1/namespace-ready"
        exec sleep infinity' namespace "$WORK"
wait_path "$WORK/namespace-ready" 20 || fail "the namespace did not start"
# unshare's one child, the namespace's first process.
namespace_pid=$(tr -d ' ' <"/proc/$STARTED_PID/task/$STARTED_PID/children")

export DBUS_SESSION_BUS_ADDRESS=unix:path=$DESKTOP_RUN/bus
session_env=(XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
    DESKTOP_SESSION=gnome LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1)
# Runs "$@" as the desktop user inside the namespace, in the session's environment (in the
# background: stopped at exit).
session_command() {
    # shellcheck disable=SC2207 # the environment words are plain VAR=VALUE pairs
    session=(nsenter -t "$namespace_pid" -m -n -p -- runuser -u "$DESKTOP_USER" --
        env -i $(desktop_env) "${session_env[@]}")
}
in_session() { session_command && "${session[@]}" "$@"; }
bg_in_session() { session_command && start_group "${session[@]}" "$@"; }

bg_in_session dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    2>"$WORK/bus.log"
wait_path "$DESKTOP_RUN/bus" 20 || fail "the session bus did not start"

# An extension of the user's own turns the shell's unsafe mode on, so that the test may read
# its windows and message tray (Eval) and take screenshots.
extension=$DESKTOP_HOME/home/.local/share/gnome-shell/extensions/unsafe@tintalex-tests
mkdir -p "$extension"
echo '{"uuid": "unsafe@tintalex-tests", "name": "unsafe", "description": "tests",
       "shell-version": ["43"]}' >"$extension/metadata.json"
echo 'function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() {}' >"$extension/extension.js"
# Told once that the screen cannot lock without GNOME's display manager, as after a first
# log-on: that notice's banner would hold the first of the clock's back.
touch "$DESKTOP_HOME/home/.local/share/gnome-shell/lock-warning-shown"
# The menu entry as the package installs it, starting this build's launcher: the shell starts
# the clock from it as from the dash, handing it the token of that launch.
apps=$DESKTOP_HOME/home/.local/share/applications
mkdir -p "$apps"
sed "s|@TINTALEX_BOOTBELL@|$DESKTOP_BIN/bootbell|" \
    "$(dirname "$0")/../../packaging/tintalex.desktop.in" >"$apps/tintalex.desktop"
chown -R "$DESKTOP_USER:" "$DESKTOP_HOME/home"
# The stop keys as the configuration window's "Add Ctrl+F11 to GNOME" writes them.
entry=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tintalex-stop/
in_session sh -c "
    gsettings set org.gnome.shell enabled-extensions \"['unsafe@tintalex-tests']\"
    gsettings set org.gnome.desktop.session idle-delay 0
    gsettings set org.gnome.settings-daemon.plugins.media-keys custom-keybindings \"['$entry']\"
    s=org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:$entry
    gsettings set \$s name 'Stop Horlobronzix'
    gsettings set \$s command '$DESKTOP_BIN/tintalex /STOP'
    gsettings set \$s binding '<Control>F11'" || fail "the session's settings were not written"

bg_in_session gnome-shell --wayland --headless --virtual-monitor 1280x800 \
    --wayland-display=wayland-0 >"$WORK/shell.log" 2>&1
in_session gdbus wait --session --timeout 60 org.gnome.Shell.Screenshot ||
    { cat "$WORK/shell.log" >&2; fail "gnome-shell did not start"; }
# The shell's notification server, which it starts itself.
in_session gdbus wait --session --timeout 30 org.freedesktop.Notifications ||
    { cat "$WORK/bus.log" >&2; fail "gnome-shell's notification server did not start"; }
export WAYLAND_DISPLAY=wayland-0
session_env+=(DISPLAY=:0)
# The settings daemon's plugin that runs custom shortcuts' commands.
bg_in_session /usr/libexec/gsd-media-keys >"$WORK/media-keys.log" 2>&1

status=0
in_session PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here" \
    python3 "$here/gnome_alerts.py" "$DESKTOP_BIN" "$DESKTOP_HOME" "$shots" || status=$?
if ((status != 0 && status != 77)); then
    echo "--- gnome-shell" >&2 && tail -n 30 "$WORK/shell.log" >&2
    echo "--- gsd-media-keys" >&2 && tail -n 10 "$WORK/media-keys.log" >&2
fi
exit "$status"
