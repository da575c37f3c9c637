#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian 12's packages, what the purposes named as arguments need and the
# machine does not have yet. Safe to run again: it asks apt only when something is missing.
#
#   build      compiling the programs
#   run        what the programs load at run time
#   package    making the Debian package (scripts/package.sh)
#   tests      unit tests, the checks of the sources, Xvfb end-to-end runs, fuzzing
#   desktops   end-to-end runs on real desktops, sound servers and a screen reader
#   checks     the Debian package's own checks: lintian, the desktops' validators, a clean root
#
# A person who builds and runs the clock gets no desktop, compositor, screen reader or sound
# server from here: only the test command asks for those. With TINTALEX_SETUP=check it installs
# nothing and fails naming what is missing: tests run it so, as only the test command installs
# (once, before building).
# shellcheck disable=SC2034 # each list below is read by its purpose's name
set -euo pipefail

build=(g++ cmake ninja-build pkg-config git ccache
    qt6-base-dev qt6-qpa-plugins libsdl2-dev libsdl2-mixer-dev libx11-dev libglib2.0-dev
    libdbus-1-dev libwayland-dev libespeak-ng-dev libpulse-dev)
# The MIDI instruments, the design fonts, the voices that speak the time, and Qt's native
# Wayland platform, so the windows run as Wayland clients in Wayland sessions.
run=(timgm6mb-soundfont fonts-liberation2 espeak-ng-data qt6-wayland)
package=(dpkg-dev file)
tests=(
    # unit tests, time travel, a display for end-to-end runs, sound measurements
    libgtest-dev libgmock-dev faketime xvfb xauth xdotool x11-utils sox
    # the house style of the C++, the shell and the Python, and every file's licence
    clang-format clang-tidy shellcheck pyflakes3 reuse
    # the synthesizer's own command, whose rendering the spoken time is compared with
    espeak-ng
    # the language of the end-to-end scripts' measurements
    python3
    # fuzzing with libFuzzer under the sanitizers
    clang libclang-rt-14-dev
)
desktops=(
    # a Wayland compositor and its tools, an X11 window manager, a private session bus, window
    # captures
    sway xwayland foot grim wtype jq xfwm4 dbus-daemon libglib2.0-bin x11-apps imagemagick
    # a compositor that leaves window frames to its clients, as GNOME's does
    weston
    # real sound servers: a private PulseAudio and a private PipeWire, recorded with parec
    pulseaudio pulseaudio-utils pipewire pipewire-bin pipewire-pulse wireplumber
    # the windows read as assistive technologies read them: the accessibility bus, its Python
    # binding, and a screen reader whose speech goes through speech-dispatcher to espeak-ng
    at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
    # a real GNOME session: gnome-shell headless, with gjs, which runs its notification server
    # (only recommended), the settings daemon's media keys (custom shortcuts), their font, and
    # the bindings of the test's own GTK window and D-Bus calls
    gnome-shell gjs gnome-settings-daemon mutter fonts-cantarell python3-dbus python3-gi
    gir1.2-gtk-3.0
    # a headless KDE Plasma Wayland session: the compositor (which also holds the global
    # shortcuts), kded5's tray watcher, the panel and its notification server, KDE's portal,
    # the fake-input protocol a test types through, and a GTK window to type into; System
    # Settings, which the portal opens when a program asks it to bind a shortcut
    kwin-wayland kded5 plasma-workspace plasma-desktop xdg-desktop-portal xdg-desktop-portal-kde
    plasma-wayland-protocols breeze qtwayland5 libgl1-mesa-dri libegl-mesa0 systemsettings
)
checks=(lintian appstream desktop-file-utils man-db debootstrap)

(($#)) || { echo "usage: setup-debian.sh build|run|package|tests|desktops|checks..." >&2; exit 2; }
packages=()
for purpose in "$@"; do
    case $purpose in
        build | run | package | tests | desktops | checks) ;;
        *) echo "setup-debian.sh: no purpose '$purpose'" >&2; exit 2 ;;
    esac
    declare -n list=$purpose
    packages+=("${list[@]}")
    unset -n list
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})) && [[ ${TINTALEX_SETUP:-} == check ]]; then
    echo "Missing Debian packages: ${missing[*]} (bash scripts/setup-debian.sh $* installs them)" >&2
    exit 1
fi
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
