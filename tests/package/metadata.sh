#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# What a package installs besides the programs, checked as Debian's and the desktops' tools
# read it: the menu entry, the AppStream metadata, the manual pages, the changelog; and the
# terminal options, which must answer without a display.
# Usage: metadata.sh <build folder> <project version>
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d /tmp/tintalex-metadata-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr

desktop-file-validate "$usr/share/applications/tintalex.desktop" || fail "menu entry"
grep -qx "Exec=/usr/bin/bootbell" "$usr/share/applications/tintalex.desktop" || fail "menu command"
pass "menu entry validates"

metainfo=$usr/share/metainfo/io.github.horlobronzix.tintalex.metainfo.xml
appstreamcli validate --no-net --pedantic --no-color "$metainfo" || fail "metainfo"
grep -q "<launchable type=\"desktop-id\">tintalex.desktop</launchable>" "$metainfo" \
    || fail "metainfo launches another entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metainfo"
pass "metainfo validates and names release $version"

changelog=$(zcat "$usr/share/doc/tintalex/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[[ $changelog == "$version" ]] || fail "changelog's latest entry is $changelog, the project $version"
pass "changelog's latest entry is $version"

for page in man1/tintalex.1.gz man1/bootbell.1.gz fr/man1/tintalex.1.gz fr/man1/bootbell.1.gz; do
    file=$usr/share/man/$page
    [[ -s $file ]] || fail "no $page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) \
        || fail "man cannot render $page"
    [[ -z $warnings ]] || fail "$page: $warnings"
    zgrep -q "Tintalex $version" "$file" || fail "$page does not carry version $version"
done
pass "man renders all four pages without a warning"

# The terminal options answer with no display at all: a started application would fail here.
export XDG_RUNTIME_DIR=$work/run HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for option in --help --version; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 \
        "$usr/lib/tintalex/tintalex" "$option" 2>"$work/err") || fail "$option failed"
    [[ ! -s $work/err ]] || fail "$option wrote to standard error: $(cat "$work/err")"
    case $option in
    --help) [[ $out == "Usage: tintalex "* && $out == *--version* ]] || fail "help: $out" ;;
    --version) [[ $out == "tintalex (Horlobronzix) $version" ]] || fail "version: $out" ;;
    esac
done
[[ -z $(ls -A "$XDG_RUNTIME_DIR") && ! -e $XDG_CONFIG_HOME ]] || fail "an option left files"
pass "--help and --version answer on standard output and start nothing"
