#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher starts the program beside it with exactly "/START", from its own folder, and
# says so when it cannot.
source "$(dirname "$0")/common.bash"
need_display

# A stand-in for the main program that writes down how it was started: under another name
# first, so the check never reads half of it.
make_recorder() {
    cat >"$1/tintalex" <<REC
#!/usr/bin/env bash
{ echo "args:\$#:\$*"; echo "cwd:\$(pwd)"; } >"$WORK/started.part"
mv "$WORK/started.part" "$WORK/started.txt"
REC
    chmod +x "$1/tintalex"
}

check_started_from() {
    for ((i = 0; i < 300; i++)); do [[ -s $WORK/started.txt ]] && break; sleep 0.1; done
    [[ -s $WORK/started.txt ]] || fail "the program was not started"
    grep -qx "args:1:/START" "$WORK/started.txt" || fail "arguments: $(cat "$WORK/started.txt")"
    grep -qx "cwd:$1" "$WORK/started.txt" || fail "folder: $(cat "$WORK/started.txt")"
    rm -f "$WORK/started.txt"
}

# Alone in a folder: one box titled "start", and nothing else starts.
mkdir -p "$WORK/alone"
cp "$BIN/bootbell" "$WORK/alone/"
(cd / && exec "$WORK/alone/bootbell") &
pid=$!
win=$(wait_window start) || fail "no box titled start"
[[ $(xdotool search --onlyvisible --name '^start$' | wc -l) -eq 1 ]] || fail "more than one box"
kill -0 "$pid" || fail "the launcher ended before its box was closed"
press_in "$win" Return
wait_gone "$pid" || fail "the launcher did not end after its box"
[[ ! -e $WORK/started.txt ]] || fail "something was started"
pass "alone: box shown once, nothing started"

# Beside the program, started from elsewhere with arguments of its own.
mkdir -p "$WORK/app" "$WORK/elsewhere"
cp "$BIN/bootbell" "$WORK/app/"
make_recorder "$WORK/app"
(cd "$WORK/elsewhere" && "$WORK/app/bootbell" /SETUP extra) || fail "launcher failed"
check_started_from "$WORK/app"
pass "beside the program: exactly /START, in the launcher's folder"

# Asked at a terminal for its help or version, it answers there and starts nothing.
for option in --help --version; do
    said=$(cd "$WORK/elsewhere" && "$WORK/app/bootbell" "$option") || fail "bootbell $option failed"
    [[ $said == "Usage: bootbell"* || $said == "bootbell (Horlobronzix) "* ]] ||
        fail "bootbell $option said: $said"
done
sleep 1
[[ ! -e $WORK/started.txt ]] || fail "--help or --version started: $(cat "$WORK/started.txt")"
pass "--help and --version answer in the terminal and start nothing"

# Through a link, as the installed command is: the real folder counts.
ln -s "$WORK/app/bootbell" "$WORK/elsewhere/bootbell-link"
(cd "$WORK/elsewhere" && ./bootbell-link) || fail "launcher through a link failed"
check_started_from "$WORK/app"
pass "through a link: the program beside the real launcher"

# An installed tree runs the same way.
build=$(cd "$BIN/.." && pwd)
cmake --install "$build" --prefix "$WORK/prefix" >/dev/null
[[ -f $WORK/prefix/share/applications/tintalex.desktop ]] || fail "no menu entry installed"
grep -qx "Name=Horlobronzix" "$WORK/prefix/share/applications/tintalex.desktop" || fail "menu entry name"
grep -qx "Exec=$WORK/prefix/bin/bootbell" "$WORK/prefix/share/applications/tintalex.desktop" \
    || fail "menu entry command"
prog=$WORK/prefix/lib/tintalex
for f in tintalex bootbell; do [[ -x $prog/$f ]] || fail "$f not installed"; done
for f in cloche1.wav coucou1.wav lisezmoi.txt; do [[ -s $prog/$f ]] || fail "$f not beside the program"; done
[[ -s $WORK/prefix/share/icons/hicolor/128x128/apps/tintalex.png ]] || fail "no menu icon"
make_recorder "$prog"
(cd "$WORK/elsewhere" && "$WORK/prefix/bin/bootbell") || fail "installed launcher failed"
check_started_from "$prog"
pass "installed tree: bin/bootbell starts lib/tintalex/tintalex /START"

# Uninstalling by the manifest leaves no file behind.
xargs -d '\n' rm -f <"$build/install_manifest.txt"
rm -f "$prog/tintalex" # the stand-in put there above
left=$(find "$WORK/prefix" -not -type d)
[[ -z $left ]] || fail "left after uninstall: $left"
pass "uninstall by the manifest removes everything"
