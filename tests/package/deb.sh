#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package as a user would (scripts/package.sh) and checks it: lintian finds no error,
# it holds what an installation needs, and it names the packages loaded at run time.
# Usage: deb.sh <source folder> <project version>
set -euo pipefail
root=$(cd "$1" && pwd)
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

began=$SECONDS
# The test command installed what the package needs before building; a test installs nothing.
TINTALEX_SETUP=check bash "$root/scripts/package.sh" >/dev/null
deb=$root/build/tintalex_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb"
pass "package.sh made $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) in $((SECONDS - began)) s"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/tintalex ./usr/bin/bootbell ./usr/lib/tintalex/tintalex \
    ./usr/lib/tintalex/bootbell ./usr/lib/tintalex/cloche1.wav ./usr/lib/tintalex/coucou1.wav \
    ./usr/lib/tintalex/lisezmoi.txt ./usr/share/applications/tintalex.desktop \
    ./usr/share/icons/hicolor/128x128/apps/tintalex.png \
    ./usr/share/metainfo/io.github.horlobronzix.tintalex.metainfo.xml \
    ./usr/share/man/man1/tintalex.1.gz ./usr/share/man/fr/man1/bootbell.1.gz \
    ./usr/share/doc/tintalex/copyright ./usr/share/doc/tintalex/changelog.gz; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in timgm6mb-soundfont fonts-liberation2 espeak-ng-data qt6-qpa-plugins qt6-wayland \
    libqt6widgets6 libsdl2-mixer-2.0-0 libespeak-ng1; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
pass "contents and dependencies: $depends"

lintian --fail-on error --display-info --tag-display-limit 0 "$deb" 2>&1 | tee "$root/build/lintian.log" \
    || fail "lintian reports errors"
pass "lintian: no error ($(grep -c '^W: ' "$root/build/lintian.log" || true) warnings)"
