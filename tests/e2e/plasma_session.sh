#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a real KDE Plasma Wayland session started here as an ordinary user on a private bus:
# kwin_wayland on a virtual output (it holds the global shortcuts too), kded5 with the panel's
# icon watcher and plasmashell with the panel and the notification server, started after the
# clock; KDE's portal comes when the clock asks for it. A person types at eight keys a second
# into a full-screen program throughout; keys and clicks come through KWin's fake input, so
# they take KWin's own path. Checked, with KWin's own word on its windows:
#   - the bell shows once the panel comes, though the clock started first;
#   - Ctrl+F11 pressed for real brings the stop question (the portal's shortcut);
#   - an alarm, and the stop question asked by `tintalex /STOP` (RUNS times, each within a
#     second), come up while the person types: no key answers them, and keys the typing
#     window did not get are counted; each box is seen: KWin 5.27 gives a new window the
#     focus whatever it asks, else the box demands attention, as no window stays above a
#     full-screen one there, and again once the person goes back to the program, which covers
#     it; answered, each withdraws its notification;
#   - a second start hands the token its launcher gave it to the running clock, whose window
#     comes forward; without a token the window demands attention;
#   - no start of the clock, the first or one as at a later log-on, opens KDE's shortcut
#     settings (System Settings, where installed) or takes the focus; Ctrl+F11 works after each.
#
# usage: plasma_session.sh <bin folder>   (TINTALEX_TEST_TOOLS: where kwin_fake_input is;
#        TINTALEX_E2E_SHOTS: a folder for a screenshot of the alarm over the full screen)
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
[[ -x $TOOLS/kwin_fake_input ]] || { echo "skip: kwin_fake_input was not built"; exit 77; }
RUNS=${TINTALEX_PLASMA_RUNS:-20}
shots=${TINTALEX_E2E_SHOTS:-}
here=$(cd "$(dirname "$0")" && pwd)

desktop_user
cp "$TOOLS/kwin_fake_input" "$here/typing_window.py" "$here/kwin_screenshot.py" "$DESKTOP_HOME/"
# The packaged compositor carries a file capability, which a container refuses to exec; a copy
# carries none and needs none here.
cp /usr/bin/kwin_wayland "$DESKTOP_HOME/"
chown -R "$DESKTOP_USER:" "$DESKTOP_HOME"
start_bus "$DESKTOP_RUN" "$DESKTOP_USER"
plasma=(XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE XDG_SESSION_TYPE=wayland
    KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 QT_QPA_PLATFORM=wayland)
kwin_log=$DESKTOP_HOME/kwin.log
# Only the test's own tools may use the fake input and the screenshot service: nothing else
# runs in this session.
bg_as_user "${plasma[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES=kwin_scripting=true \
    "$DESKTOP_HOME/kwin_wayland" --virtual --width 1280 --height 800 --socket wayland-kde \
    --no-lockscreen >"$kwin_log" 2>&1
wait_path "$DESKTOP_RUN/wayland-kde" 30 || { cat "$kwin_log" >&2; fail "kwin_wayland did not start"; }
export WAYLAND_DISPLAY=wayland-kde
# Waits up to $2 seconds for name $1 on the session bus.
wait_name() {
    for ((i = 0; i < ${2:-30} * 5; i++)); do
        as_user gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
            -m org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true && return 0
        sleep 0.2
    done
    return 1
}
wait_name org.kde.KWin 30 || { cat "$kwin_log" >&2; fail "KWin did not come on the bus"; }
# What the portal started by the bus needs to reach the compositor.
as_user "${plasma[@]}" dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE KDE_FULL_SESSION KDE_SESSION_VERSION QT_QPA_PLATFORM
# A full Plasma desktop opens the links the portal opens (its shortcut settings page) through
# xdg-utils; here KDE's own opener does, so the page comes up as it would there.
as_user BROWSER=kde-open5 dbus-update-activation-environment BROWSER

# A KWin script, $1, run once; what it prints with out() comes back.
kwin_script() {
    local tag=S$RANDOM$RANDOM script
    script=$DESKTOP_HOME/$tag.js
    printf 'function out(s) { print("%s " + s); }\n%s\n' "$tag" "$1" >"$script"
    chmod 644 "$script"
    as_user gdbus call --session -d org.kde.KWin -o /Scripting \
        -m org.kde.kwin.Scripting.loadScript "$script" "$tag" >/dev/null
    as_user gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start \
        >/dev/null
    [[ ${2:-} == keep ]] && return
    sleep 0.3
    as_user gdbus call --session -d org.kde.KWin -o /Scripting \
        -m org.kde.kwin.Scripting.unloadScript "$tag" >/dev/null
    { grep -a "$tag " "$kwin_log" || true; } | sed "s/.*$tag //"
}
# Every window's coming, going, activation and demand for attention, stamped in milliseconds,
# as "WATCH <ms> <event> <caption>" lines in KWin's log.
kwin_script '
function note(what, c) { print("WATCH " + Date.now() + " " + what + " " + (c ? c.caption : "none")); }
function follow(c) {
    note("added", c);
    c.demandsAttentionChanged.connect(function () { if (c.demandsAttention) note("attention", c); });
}
var known = workspace.clientList();
for (var i = 0; i < known.length; i++) follow(known[i]);
workspace.clientAdded.connect(follow);
workspace.clientRemoved.connect(function (c) { note("removed", c); });
workspace.clientActivated.connect(function (c) { note("active", c); });' keep
# The WATCH events named $1 for a window titled exactly $2, after the time $3 (ms).
watched() {
    { grep -a "WATCH " "$kwin_log" || true; } | sed 's/.*WATCH //' |
        awk -v what="$1" -v title="$2" -v after="${3:-0}" \
            '$2 == what && $1 >= after { t = $0; sub(/^[^ ]+ [^ ]+ /, "", t); if (t == title) print $1 }'
}
now_ms() { date +%s%3N; }
# Waits up to $4 seconds for event $1 of window $2 after $3 ms; prints when it came.
wait_watched() {
    local at
    for ((i = 0; i < ${4:-10} * 20; i++)); do
        at=$(watched "$1" "$2" "$3" | head -n1)
        [[ -n $at ]] && { echo "$at"; return 0; }
        sleep 0.05
    done
    return 1
}
# Whether the window titled $1, come after $2 ms, took the focus or demanded attention within 2 s:
# KWin may activate a new window whatever it asked, and an active window demands nothing.
seen() {
    wait_watched active "$1" "$2" 2 >/dev/null || wait_watched attention "$1" "$2" 1 >/dev/null
}
# Gives the keyboard to the window titled $1, as a person's click would.
activate() { each_window "$1" 'workspace.activeClient = c;'; }
# Runs KWin script $2 on each window titled exactly $1, as c.
each_window() {
    kwin_script "var cs = workspace.clientList();
        for (var i = 0; i < cs.length; i++) { var c = cs[i]; if (c.caption == '$1') { $2 } }" >/dev/null
}
# Answers the window titled $1 through KWin, as its close button would (No, for a question).
close_window() { each_window "$1" 'c.closeWindow();'; }
active_window() {
    kwin_script 'out(workspace.activeClient ? workspace.activeClient.caption : "none");'
}
keys() { as_user "$DESKTOP_HOME/kwin_fake_input" "$@"; }
# Eight keys a second, letters, spaces and a Return, for $1 seconds; the count goes to $2.
type_for() {
    local until=$(($(now_ms) + $1 * 1000)) typed=0
    while (($(now_ms) < until)); do
        keys type:hello:125 type:\ :125 type:world:125 tap:28 sleep:95 || break
        typed=$((typed + 12))
    done
    echo "$typed" >"$2"
}

typed_log=$DESKTOP_HOME/typed.log
touch "$typed_log" && chown "$DESKTOP_USER:" "$typed_log"
bg_as_user "${plasma[@]}" GDK_BACKEND=wayland python3 "$DESKTOP_HOME/typing_window.py" \
    "$typed_log" 2>"$WORK/typing.err"
typing='Typing full screen'
wait_watched active "$typing" 0 30 >/dev/null || fail "the typing window did not come"
received() { grep -c '^key ' "$typed_log" || true; }

# The clock first, the panel after it. A quarter of a minute before an alarm, far from chimes.
mkdir -p "$DESKTOP_HOME/config/tintalex"
printf '[chimes]\nNomAlarm1=Tea\nHeureAlarm1=10\nMinuteAlarm1=21\nMessageAlarm1=1\nActifAlarm1=1\nSonAlarm1=beep\n' \
    >"$DESKTOP_HOME/config/tintalex/zvq123.ini"
chown -R "$DESKTOP_USER:" "$DESKTOP_HOME/config"
clock_env=("${plasma[@]}" SDL_AUDIODRIVER=dummy QT_LOGGING_RULES='tintalex.*.debug=true')
fake_clock "2026-12-14 10:20:36"
bg_as_user "${clock_env[@]}" "${FAKE_CLOCK[@]}" "$DESKTOP_BIN/tintalex" 2>"$WORK/clock.log"
clock_started=$(now_ms)
wait_listening "$DESKTOP_RUN" || fail "the clock did not start listening"
activate "$typing"
monitor=$WORK/notifications.log
bg_as_user dbus-monitor --session "type='method_call',member='Notify'" \
    "type='signal',member='NotificationClosed'" >"$monitor" 2>&1
bg_as_user "${plasma[@]}" kded5 >"$WORK/kded.log" 2>&1
bg_as_user "${plasma[@]}" plasmashell >"$WORK/plasmashell.log" 2>&1

bell=""
for ((i = 0; i < 60; i++)); do
    bell=$(as_user gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
        RegisteredStatusNotifierItems 2>/dev/null || true)
    [[ $bell == *StatusNotifierItem* ]] && break
    sleep 0.5
done
[[ $bell == *StatusNotifierItem* ]] || fail "no bell after the panel came ($bell)"
pass "the bell shows when the panel comes after the clock"
activate "$typing"

# The alarm, ~24 s after the clock started, while the person types.
alarm_at=$((clock_started + 24000))
while (($(now_ms) < alarm_at - 4000)); do sleep 0.2; done
activate "$typing"
before=$(received)
type_for 10 "$WORK/typed-alarm" &
typist=$!
alarm='HORLOBRONZIX 10:21'
rang=$(wait_watched added "$alarm" "$clock_started" 20) || fail "the alarm did not come up"
seen "$alarm" "$((rang - 100))" || fail "the alarm neither took the focus nor demanded attention"
sleep 1.5
[[ -n $shots ]] && as_user python3 "$DESKTOP_HOME/kwin_screenshot.py" "$DESKTOP_HOME/alarm.png" &&
    cp "$DESKTOP_HOME/alarm.png" "$shots/alarm-over-full-screen-plasma.png"
wait "$typist"
[[ -z $(watched removed "$alarm" "$rang") ]] || fail "typing answered the alarm"
typed=$(cat "$WORK/typed-alarm")
echo "alarm: keys typed $typed, lost to the typing window $((typed - $(received) + before))"
close_window "$alarm"
wait_watched removed "$alarm" "$rang" 10 >/dev/null || fail "the alarm did not go when answered"
pass "the alarm came over the full-screen window, was seen, and no key answered it"
activate "$typing"

# Ctrl+F11, held, as a person presses it.
pressed=$(now_ms)
keys down:29 tap:87 sleep:300 up:29
asked=$(wait_watched added Horlobronzix "$pressed" 10) || fail "Ctrl+F11 brought no stop question"
echo "Ctrl+F11: the stop question after $((asked - pressed)) ms"
sleep 1.2
close_window Horlobronzix
wait_watched removed Horlobronzix "$asked" 10 >/dev/null || fail "the stop question did not go"
pass "Ctrl+F11 through KWin brings the stop question"

# The stop question asked while the person types: RUNS times.
times=() answered=0 focused=0 attention=0 left=0 typed_all=0 got_all=0
for ((run = 1; run <= RUNS; run++)); do
    activate "$typing"
    before=$(received)
    type_for 4 "$WORK/typed-run" &
    typist=$!
    sleep 0.6
    asked_at=$(now_ms)
    as_user "${clock_env[@]}" "$DESKTOP_BIN/tintalex" /STOP 2>>"$WORK/stop.log" ||
        fail "/STOP failed"
    came=$(wait_watched added Horlobronzix "$asked_at" 10) || fail "run $run: no stop question"
    times+=($((came - asked_at)))
    if wait_watched active Horlobronzix "$asked_at" 2 >/dev/null; then
        focused=$((focused + 1))
    elif wait_watched attention Horlobronzix "$asked_at" 1 >/dev/null; then
        attention=$((attention + 1))
    fi
    wait "$typist"
    [[ -n $(watched removed Horlobronzix "$came") ]] && answered=$((answered + 1))
    # The person clicks back into the program, which covers the question: it asks to be seen.
    activate "$typing"
    wait_watched attention Horlobronzix "$came" 2 >/dev/null && left=$((left + 1))
    typed_all=$((typed_all + $(cat "$WORK/typed-run")))
    got_all=$((got_all + $(received) - before))
    close_window Horlobronzix
    wait_watched removed Horlobronzix "$came" 10 >/dev/null || fail "run $run: the question stayed"
done
read -r fastest median slowest < <(printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { print t[1], t[int((NR + 1) / 2)], t[NR] }')
echo "stop question over typing, $RUNS runs: answered by typing $answered, given the focus by" \
    "KWin $focused, demanding attention $attention; keys typed $typed_all, lost to the typing window $((typed_all - got_all));" \
    "after /STOP min $fastest ms, median $median ms, max $slowest ms; demanding attention once" \
    "covered $left"
((answered == 0)) || fail "typing answered $answered stop questions"
((focused + attention == RUNS)) ||
    fail "$((RUNS - focused - attention)) stop questions neither had the focus nor demanded attention"
((slowest <= 1000)) || fail "a stop question came $slowest ms after /STOP"
((left == RUNS)) || fail "$((RUNS - left)) covered stop questions did not demand attention"
pass "no stop question answered by typing; each came within a second, was seen, and asked to be" \
    "seen again once covered"

# Every notification of ours went with its box.
sleep 1
# The first argument of a Notify call is the application's name.
notified=$(awk '/member=Notify/ { getline; if ($0 ~ /string "Horlobronzix"/) n++ } END { print n + 0 }' \
    "$monitor")
closed=$(grep -c 'member=NotificationClosed' "$monitor" || true)
echo "notifications: $notified shown, $closed withdrawn"
((notified == RUNS + 2)) || fail "$notified notifications for $((RUNS + 2)) boxes"
((closed >= notified)) || fail "$((notified - closed)) notifications left after their boxes"
pass "no notification of ours is left once its box is answered"

# A second start: with its launcher's token the window comes forward, without one it asks to be
# seen. The person stops the clock, which opens its welcome window and keeps running.
asked_at=$(now_ms)
as_user "${clock_env[@]}" "$DESKTOP_BIN/tintalex" /STOP 2>>"$WORK/stop.log"
wait_watched added Horlobronzix "$asked_at" 10 >/dev/null || fail "no stop question to say Yes to"
sleep 1.2
# The person goes back to the program and then to the question (Alt+Tab), and presses Return:
# Yes.
activate "$typing"
activate Horlobronzix
keys tap:28
welcome='Welcome / Bienvenue'
wait_watched added "$welcome" "$asked_at" 20 >/dev/null || fail "Yes opened no welcome window"
# Starts the program again, as the user's launcher would, with token $1 (none when empty).
start_again() {
    activate "$typing"
    sleep 0.3
    again=$(now_ms)
    bg_as_user "${clock_env[@]}" ${1:+XDG_ACTIVATION_TOKEN=$1} "$DESKTOP_BIN/tintalex" \
        2>>"$WORK/again.log"
    wait_watched added '!!' "$again" 20 >/dev/null || fail "the second start said nothing"
}
start_again ""
wait_watched attention "$welcome" "$again" 5 >/dev/null ||
    fail "without a token, the welcome window does not demand attention"
[[ $(active_window) != "$welcome" ]] || fail "without a token, the welcome window took the focus"
close_window '!!'
pass "a second start without a token: the running clock's window demands attention"
raised=0
for ((run = 1; run <= 3; run++)); do
    activate "$typing"
    sleep 0.3
    rm -f "$typed_log.token"
    touch "$typed_log.want-token"
    wait_path "$typed_log.token" 10 || fail "the launcher got no token"
    token=$(cat "$typed_log.token")
    [[ $token == kwin-* ]] || fail "KWin gave the launcher no token ($token)"
    start_again "$token"
    wait_watched active "$welcome" "$again" 5 >/dev/null && raised=$((raised + 1))
    close_window '!!'
    wait_watched removed '!!' "$again" 10 >/dev/null || fail "the second start's box stayed"
done
echo "second start with the launcher's token: the clock's window came forward $raised of 3"
((raised == 3)) || fail "the second start raised the clock $raised of 3 times"
pass "a second start with its launcher's token brings the running clock's window forward"

# The stop shortcut is asked for without asking the person: no start of the clock, the first
# (nothing bound yet) or a later one as at each log-on, opens KDE's shortcut settings or takes
# the focus from the program in use, and Ctrl+F11 works after each.
RESTARTS=${TINTALEX_PLASMA_RESTARTS:-3}
# Whether KDE's System Settings came up or took the focus after $1 ms.
settings_shown() {
    grep -a "WATCH " "$kwin_log" | sed 's/.*WATCH //' |
        awk -v after="$1" '$1 >= after && ($2 == "added" || $2 == "active") && /System Settings/' |
        grep -q .
}
opened=0 focus_taken=0
settings_shown "$clock_started" && opened=1
for ((run = 1; run <= RESTARTS; run++)); do
    # The person closes the settings page if one came, and the clock ends, as at log-off.
    kwin_script 'var cs = workspace.clientList();
        for (var i = 0; i < cs.length; i++)
            if (cs[i].caption.indexOf("System Settings") >= 0) cs[i].closeWindow();' >/dev/null
    for pid in $(pgrep -u "$DESKTOP_USER" -x tintalex); do kill "$pid" || true; done
    for ((i = 0; i < 100; i++)); do pgrep -u "$DESKTOP_USER" -x tintalex >/dev/null || break; sleep 0.1; done
    activate "$typing"
    sleep 0.3
    started=$(now_ms)
    bg_as_user "${clock_env[@]}" "$DESKTOP_BIN/tintalex" 2>"$WORK/restart-$run.log"
    for ((i = 0; i < 100; i++)); do
        grep -q "portal shortcut\|no portal shortcut" "$WORK/restart-$run.log" && break
        sleep 0.1
    done
    grep -q "portal shortcut \(already \)\?bound" "$WORK/restart-$run.log" ||
        fail "restart $run: no portal shortcut; the clock said: $(tail -n 8 "$WORK/restart-$run.log")"
    sleep 2 # what the portal opens comes within this
    settings_shown "$started" && opened=$((opened + 1))
    [[ $(active_window) == "$typing" ]] || focus_taken=$((focus_taken + 1))
    pressed=$(now_ms)
    keys down:29 tap:87 sleep:300 up:29
    wait_watched added Horlobronzix "$pressed" 10 >/dev/null ||
        fail "restart $run: Ctrl+F11 brought no stop question"
    sleep 1.2 # the box takes no answer in its first second
    close_window Horlobronzix
    wait_watched removed Horlobronzix "$pressed" 10 >/dev/null || fail "the stop question stayed"
done
# The portal's own word on what it was asked, beside what KWin showed.
binds=$(grep -c "BindShortcuts called" "$DESKTOP_RUN/bus.log" || true)
echo "starts of the clock: System Settings shown after $opened of $((RESTARTS + 1)) (the portal" \
    "asked to bind $binds times)," \
    "the focus taken from the program in use after $focus_taken of $RESTARTS restarts"
((opened == 0)) || fail "System Settings came up after $opened of $((RESTARTS + 1)) starts"
((focus_taken == 0)) || fail "a start took the focus $focus_taken times"
pass "no start of the clock opens the shortcut settings or takes the focus; Ctrl+F11 works"
