#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# The package as a Debian user meets it: `apt install ./tintalex_….deb` into a clean Debian 12
# root made by debootstrap, `tintalex --version` and `bootbell` (its welcome window on a private
# X server) run there, then `apt remove`, and a list of whatever of the package remains.
# The base root is cached as a tarball (and downloaded packages beside it) between runs.
# Usage: install.sh <package file> <project version>
set -euo pipefail
deb=$(realpath "$1")
version=$2
cache=${TINTALEX_PACKAGE_CACHE:-/var/cache/tintalex-package-test}
began=$SECONDS
say() { echo "[$((SECONDS - began)) s] $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { say "ok: $*"; }

[[ $(id -u) -eq 0 ]] || fail "needs root (debootstrap, chroot, mount)"
mkdir -p "$cache/archives/partial"
# One run at a time: they share the cached root and the package cache.
exec 9>"$cache/lock"
flock -w 1200 9 || fail "another run holds $cache/lock"

work=$(mktemp -d /var/tmp/tintalex-install-XXXXXX)
root=$work/root
xvfb=""
# Whatever happens: end what runs in the root, unmount everything under the work folder (the
# deepest first), and delete it only when nothing is mounted there any more.
cleanup() {
    local status=$? pid mount
    set +e # every step is tried, whatever the one before did
    for pid in /proc/[0-9]*; do
        [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && kill -9 "${pid#/proc/}" 2>/dev/null
    done
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null
    sleep 0.5
    findmnt -rno TARGET | grep "^$work/" | sort -r | while read -r mount; do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done
    if findmnt -rno TARGET | grep -q "^$work/"; then
        echo "still mounted under $work; left in place" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT

# The host's own Debian 12 sources ("URI suite" pairs), so the root uses the mirror this machine
# reaches; both deb822 and one-line formats.
host_sources() {
    local file line key value types="" uris="" suites="" enabled=yes
    flush() {
        if [[ " $types " == *" deb "* && $enabled != no ]]; then
            for u in $uris; do for s in $suites; do [[ $s == bookworm* ]] && echo "$u $s"; done; done
        fi
        types="" uris="" suites="" enabled=yes
    }
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        while IFS= read -r line || [[ -n $line ]]; do
            [[ $line =~ ^[[:space:]]*$ ]] && { flush; continue; }
            [[ $line == \#* ]] && continue
            key=${line%%:*} value=${line#*:}
            case ${key,,} in
            types) types=$value ;; uris) uris=$value ;; suites) suites=$value ;;
            enabled) enabled=${value// /} ;;
            esac
        done <"$file"
        flush
    done
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
        | sed -E 's/\[[^]]*\]//' | awk '$1 == "deb" && $3 ~ /^bookworm/ { print $2, $3 }'
}
mapfile -t sources < <(host_sources | sort -u)
mirror=""
for pair in "${sources[@]}"; do [[ ${pair#* } == bookworm ]] && mirror=${pair% *} && break; done
[[ -n $mirror ]] || fail "no Debian 12 (bookworm) source in this machine's apt sources" \
    "(/etc/apt/sources.list, /etc/apt/sources.list.d/): the clean root needs one"

base=$cache/bookworm-minbase.tar
if [[ ! -s $base ]]; then
    say "making the base root from $mirror (once; cached in $base)"
    debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 \
        || { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap"; }
    tar -C "$work/base" --numeric-owner --exclude='./var/cache/apt/archives/*.deb' \
        -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf --one-file-system "$work/base"
fi
mkdir "$root"
tar -C "$root" --numeric-owner -xpf "$base"
say "clean root unpacked"

printf 'deb %s main\n' "${sources[@]}" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Packages must not start services in the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp "$deb" "$root/tmp/"
mkdir -m 700 "$root/tmp/run"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        XDG_RUNTIME_DIR=/tmp/run DEBIAN_FRONTEND=noninteractive "$@"
}
# The root is thrown away: dpkg need not wait for every file to reach the disk.
apt_options=(-o APT::Keep-Downloaded-Packages=true -o APT::Sandbox::User=root -o Dpkg::Use-Pty=0
    -o Dpkg::Options::=--force-unsafe-io)

in_root apt-get "${apt_options[@]}" update -qq >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log" >&2; fail "apt-get update"; }
say "package lists read"
# Without the recommended packages: what the package declares it depends on must be enough.
in_root sh -c "cd /tmp && apt ${apt_options[*]} install -y -q --no-install-recommends \
    ./$(basename "$deb")" \
    >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; fail "apt install"; }
pass "apt install ./$(basename "$deb"): $(grep -c '^Setting up' "$work/apt.log") packages set up;" \
    "$(grep -m1 -E '^(Need to get|Fetched)' "$work/apt.log" || true)"

got=$(in_root tintalex --version) || fail "tintalex --version failed"
[[ $got == "tintalex (Horlobronzix) $version" ]] || fail "tintalex --version said: $got"
pass "tintalex --version: $got"

# A private X server on the host; the root's programs reach it through its socket.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
display=:$(cat "$work/display")
in_root env DISPLAY="$display" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy bootbell \
    || fail "bootbell failed"
window=""
for ((i = 0; i < 300; i++)); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Welcome / Bienvenue$' \
        2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "no welcome window from bootbell"
pid=$(DISPLAY=$display xdotool getwindowpid "$window")
[[ $(readlink "/proc/$pid/root") == "$root" ]] || fail "the welcome window is not the root's program"
kill "$pid"
pass "bootbell opened the installed program's welcome window"

# The user's own files, which removing the package must leave alone.
mkdir -p "$root/root/.config/tintalex" "$root/root/.config/autostart"
echo "[chimes]" >>"$root/root/.config/tintalex/zvq123.ini"
printf '[Desktop Entry]\nType=Application\nExec=/usr/bin/tintalex\n' \
    >"$root/root/.config/autostart/tintalex.desktop"

in_root dpkg -L tintalex | grep -vx '/\.' >"$work/files"
for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
in_root apt-get "${apt_options[@]}" remove -y -q tintalex >"$work/apt.log" 2>&1 \
    || { tail -n 30 "$work/apt.log" >&2; fail "apt-get remove"; }
# shellcheck disable=SC2016 # dpkg-query's own field, not the shell's
state=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' tintalex 2>/dev/null || true)
[[ -z $state || $state == "un "* ]] || fail "after removal dpkg still knows tintalex: $state"

left=()
while read -r path; do
    [[ -e $root$path || -L $root$path ]] || continue
    # A folder that another package also owns stays, as it should.
    [[ -d $root$path && ! -L $root$path ]] && in_root dpkg-query -S "$path" >/dev/null 2>&1 \
        && continue
    left+=("$path")
done <"$work/files"
while read -r path; do left+=("${path#"$root"}"); done < <(
    find "$root" -xdev \( -path "$root/proc" -o -path "$root/root" -o -path "$root/tmp" \
        -o -path "$root/var/cache/apt" -o -path "$root/var/log" \) -prune \
        -o \( -iname '*tintalex*' -o -iname '*bootbell*' -o -iname '*horlobronzix*' \) -print)
echo "left after removal (of $(wc -l <"$work/files") paths): ${left[*]:-nothing}"
((${#left[@]} == 0)) || fail "removal left: ${left[*]}"
[[ -s $root/root/.config/tintalex/zvq123.ini && -s $root/root/.config/autostart/tintalex.desktop ]] \
    || fail "removal touched the user's settings or autostart entry"
pass "apt remove leaves nothing of the package; the user's settings and autostart entry stay"
