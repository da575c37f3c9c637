# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Real desktops for the end-to-end scripts: a headless sway session run by an ordinary user,
# and Xvfb with an X11 window manager. Source it after common.bash:
#
#   desktop_user                  the script's own test user (made once, kept) and a home of
#                                 its own in $WORK; sets DESKTOP_USER, DESKTOP_HOME, DESKTOP_RUN,
#                                 DESKTOP_BIN
#   as_own_user                   runs the whole script again as its own test user, for
#                                 programs that meet every other copy of their user (Orca)
#   sway_start [CONFIG_LINE...]   a session bus and headless sway as that user; sets
#                                 WAYLAND_DISPLAY, SWAYSOCK, DBUS_SESSION_BUS_ADDRESS and
#                                 SWAY_X_DISPLAY (XWayland's display, started on first use)
#   as_user [VAR=VALUE...] CMD    runs CMD as the user inside the sway session
#   bg_as_user [VAR=VALUE...] CMD the same in the background, stopped at exit; sets STARTED_PID
#   stop_group PID                stops what start_group or bg_as_user started as PID
#   sway_tree                     the compositor's window tree (JSON)
#   sway_wait_window TITLE [S]    waits up to S seconds (default 30) for a window titled TITLE
#   sway_screenshot FILE          the whole output, as PNG
#   sway_key KEY                  types KEY (an XKB key name) into the focused window
#   weston_start                  headless Weston (a compositor that leaves window frames to
#                                 its clients) as the caller; sets WAYLAND_DISPLAY
#   weston_screenshot FILE        the whole output, as PNG
#   x11_start WM                  Xvfb on a free display (its screen X11_SCREEN, 1280x1024
#                                 unless set) with WM (xfwm4, mutter, kwin) and a private
#                                 session bus, all as root; sets DISPLAY and
#                                 DBUS_SESSION_BUS_ADDRESS
#   x11_frame ID                  the window manager's frame around client window ID
#   x11_capture ID FILE           window ID (frame included if given the frame) as PNG
#   start_bus DIR                 a private session bus with its socket in DIR (as the caller)
#   notification_standin FILE [--inhibited true|false]
#                                 the stand-in notification service on the current session
#                                 bus (as the user when a sway session runs); waits until it
#                                 owns the name; records each Notify as
#                                 notify<TAB>id<TAB>app<TAB>summary<TAB>body<TAB>...
#
# Everything started here runs in a process group of its own and is stopped when the script
# ends, whatever the exit path.

# Each script has a user of its own, so that scripts run side by side share no user's programs:
# tx-desktop-sway for desktop_sway.sh. TINTALEX_USER_PREFIX (tx) tells apart two test runs
# side by side.
DESKTOP_USER=${TINTALEX_USER_PREFIX:-tx}-$(basename "$0" .sh | tr _ -)
DESKTOP_GROUPS=()
TOOLS=${TINTALEX_TEST_TOOLS:-$BIN/../tests}

desktop_cleanup() {
    local pg
    for pg in "${DESKTOP_GROUPS[@]}"; do
        kill -TERM -- "-$pg" 2>/dev/null || true
    done
    sleep 0.3
    for pg in "${DESKTOP_GROUPS[@]}"; do
        kill -KILL -- "-$pg" 2>/dev/null || true
    done
    DESKTOP_GROUPS=()
}
CLEANUP_HOOKS+=(desktop_cleanup)

# Starts "$@" in a new process group, remembered for cleanup; sets STARTED_PID.
start_group() {
    setsid "$@" &
    STARTED_PID=$!
    DESKTOP_GROUPS+=("$STARTED_PID")
    # Stopped by desktop_cleanup, not by the plain job cleanup (nor reported when killed).
    disown "$STARTED_PID"
}

stop_group() {
    kill -TERM -- "-$1" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        kill -0 -- "-$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL -- "-$1" 2>/dev/null || true
}

# Waits up to $2 seconds for path $1 to exist.
wait_path() {
    for ((i = 0; i < ${2:-30} * 10; i++)); do
        [[ -e $1 ]] && return 0
        sleep 0.1
    done
    return 1
}

desktop_user() {
    [[ $(id -u) -eq 0 ]] || fail "making the desktop user needs root"
    # Another test may be making its own user at the same moment, and useradd gives up while
    # the user files are locked: it tries again.
    for ((i = 0; i < 50; i++)); do
        id "$DESKTOP_USER" >/dev/null 2>&1 && break
        useradd --system --no-create-home --shell /usr/sbin/nologin "$DESKTOP_USER" 2>/dev/null ||
            sleep 0.2
    done
    id "$DESKTOP_USER" >/dev/null 2>&1 || fail "cannot make user $DESKTOP_USER"
    chmod 711 "$WORK"
    DESKTOP_HOME=$WORK/desktop
    DESKTOP_RUN=$DESKTOP_HOME/run
    mkdir -p "$DESKTOP_HOME/home" "$DESKTOP_HOME/config" "$DESKTOP_RUN"
    chmod 700 "$DESKTOP_RUN"
    # The build may sit where the user cannot read (a root home): give it a copy.
    DESKTOP_BIN=$BIN
    if ! runuser -u "$DESKTOP_USER" -- test -x "$BIN/tintalex"; then
        DESKTOP_BIN=$DESKTOP_HOME/bin
        cp -r "$BIN" "$DESKTOP_BIN"
        [[ -x $TOOLS/notification_standin ]] && cp "$TOOLS/notification_standin" "$DESKTOP_BIN/"
    fi
    chown -R "$DESKTOP_USER:" "$DESKTOP_HOME"
}

# Runs the script again, from a copy its test user can read, as that user with the TINTALEX_
# variables, and ends with its status: Orca, for one, ends every other Orca of its user, so two
# scripts with a screen reader each run as users of their own. As any other user than root, the
# script goes on as that user.
as_own_user() {
    [[ $(id -u) -eq 0 ]] || return 0
    desktop_user
    local scripts=$DESKTOP_HOME/tests name passed=() status=0
    cp -r "$(dirname "$(realpath "$0")")" "$scripts"
    chown -R "$DESKTOP_USER:" "$scripts"
    for name in $(compgen -e | grep '^TINTALEX_' || true); do passed+=("$name=${!name}"); done
    runuser -u "$DESKTOP_USER" -- env -i PATH=/usr/local/bin:/usr/bin:/bin \
        LANG="${LANG:-C.UTF-8}" "${passed[@]}" bash "$scripts/$(basename "$0")" "$DESKTOP_BIN" ||
        status=$?
    exit "$status"
}

# The environment of a program in the user's session.
desktop_env() {
    echo HOME="$DESKTOP_HOME/home" XDG_CONFIG_HOME="$DESKTOP_HOME/config" \
        XDG_RUNTIME_DIR="$DESKTOP_RUN" PATH=/usr/local/bin:/usr/bin:/bin \
        LANG="${LANG:-C.UTF-8}" ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} \
        ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK} \
        ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS}
}

as_user() {
    # shellcheck disable=SC2046 # the environment words are plain VAR=VALUE pairs
    runuser -u "$DESKTOP_USER" -- env -i $(desktop_env) "$@"
}

bg_as_user() {
    # shellcheck disable=SC2046
    start_group runuser -u "$DESKTOP_USER" -- env -i $(desktop_env) "$@"
}

# Starts a session bus listening in $1, as whoever calls it (prefix with as_user's runuser
# by passing a user in $2); sets DBUS_SESSION_BUS_ADDRESS.
start_bus() {
    local dir=$1 user=${2:-}
    local socket=$dir/bus
    if [[ -n $user ]]; then
        # shellcheck disable=SC2046
        start_group runuser -u "$user" -- env -i $(desktop_env) dbus-daemon --session --nofork \
            --nopidfile --address="unix:path=$socket" 2>>"$dir/bus.log"
    else
        start_group dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" \
            2>>"$dir/bus.log"
    fi
    wait_path "$socket" 20 || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$socket
}

sway_start() {
    [[ -n ${DESKTOP_HOME:-} ]] || desktop_user
    start_bus "$DESKTOP_RUN" "$DESKTOP_USER"
    local config=$DESKTOP_HOME/sway.config line
    {
        echo "output HEADLESS-1 resolution 1280x800 position 0 0"
        echo "xwayland enable"
        for line in "$@"; do echo "$line"; done
    } >"$config"
    chown "$DESKTOP_USER:" "$config"
    WAYLAND_DISPLAY='' SWAYSOCK='' bg_as_user WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway --config "$config" >"$DESKTOP_HOME/sway.log" 2>&1 ||
        true
    local sock
    for ((i = 0; i < 300; i++)); do
        sock=$(compgen -G "$DESKTOP_RUN/sway-ipc.*.sock" | head -n1 || true)
        [[ -n $sock && -S $DESKTOP_RUN/wayland-1 ]] && break
        sleep 0.1
    done
    [[ -n $sock ]] || { cat "$DESKTOP_HOME/sway.log" >&2; fail "sway did not start"; }
    export SWAYSOCK=$sock WAYLAND_DISPLAY=wayland-1
    # XWayland's display is known to sway's children only, once XWayland is ready.
    for ((i = 0; i < 100; i++)); do
        as_user swaymsg -q exec "echo \$DISPLAY > $DESKTOP_RUN/x-display"
        sleep 0.2
        [[ -s $DESKTOP_RUN/x-display ]] && grep -q : "$DESKTOP_RUN/x-display" && break
    done
    SWAY_X_DISPLAY=$(cat "$DESKTOP_RUN/x-display")
    export SWAY_X_DISPLAY
}

sway_tree() { as_user swaymsg -r -t get_tree; }

# Prints the sway node of the window titled exactly $1 once it is mapped (JSON).
sway_wait_window() {
    local title=$1 limit=${2:-30} node
    for ((i = 0; i < limit * 5; i++)); do
        node=$(sway_tree | jq -c --arg t "$title" \
            '[recurse(.nodes[]?, .floating_nodes[]?) | select(.name == $t and .visible)][0] // empty')
        [[ -n $node ]] && { echo "$node"; return 0; }
        sleep 0.2
    done
    return 1
}

# The headless seat has no keyboard of its own: each wtype brings one, and the focused program
# binds it only once it appears. A key pressed at once reaches the program as "already down"
# when it binds, which Qt ignores; so wtype waits a moment before it presses.
sway_key() { as_user wtype -s 500 -k "$1"; }

sway_screenshot() {
    as_user grim "$DESKTOP_HOME/shot.png" || return 1
    cp "$DESKTOP_HOME/shot.png" "$1"
}

weston_start() {
    local socket=tintalex-weston-$$
    # The pixman renderer: the headless backend's default draws nothing a screenshot could read.
    start_group weston --backend=headless-backend.so --use-pixman --no-config --debug \
        --idle-time=0 --width=1280 --height=800 --socket="$socket" >"$WORK/weston.log" 2>&1
    wait_path "$XDG_RUNTIME_DIR/$socket" 30 || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }
    export WAYLAND_DISPLAY=$socket
}

weston_screenshot() {
    local dir=$WORK/weston-shots
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && timeout 20 weston-screenshooter) || return 1
    mv "$dir"/*.png "$1"
}

x11_start() {
    local wm=$1
    rm -rf "$WORK/x11bus"
    xvfb_start start_group
    mkdir -p "$WORK/x11bus"
    start_bus "$WORK/x11bus"
    local log=$WORK/$wm.log
    case $wm in
        xfwm4) start_group xfwm4 --compositor=off 2>"$log" ;;
        mutter) start_group mutter --x11 --replace 2>"$log" ;;
        kwin | kwin_x11) start_group kwin_x11 --replace 2>"$log" ;;
        *) fail "unknown window manager $wm" ;;
    esac
    # The window manager is ready once it names itself on the root window.
    for ((i = 0; i < 300; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    cat "$log" >&2
    fail "window manager $wm did not start"
}

x11_frame() {
    local id=$1 parent
    # The frame is the child of the root window on the client's line of ancestors.
    while :; do
        parent=$(xwininfo -id "$id" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}')
        [[ -z $parent ]] && return 1
        if xwininfo -id "$parent" 2>/dev/null | grep -q '(the root window)'; then
            echo "$id"
            return 0
        fi
        id=$parent
    done
}

x11_capture() {
    xwd -silent -id "$1" | convert xwd:- "$2"
}

notification_standin() {
    local record=$1
    shift
    local program=$TOOLS/notification_standin
    if [[ -n ${SWAYSOCK:-} ]]; then
        [[ -x $DESKTOP_BIN/notification_standin ]] && program=$DESKTOP_BIN/notification_standin
        rm -f "$record"
        bg_as_user "$program" "$record" "$@"
    else
        rm -f "$record"
        start_group "$program" "$record" "$@"
    fi
    wait_path "$record" 20 || fail "the notification stand-in did not start"
}
