#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/tintalex_<version>_<arch>.deb from a tree of its own
# (build/deb), with Debian's hardening flags and without the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup-debian.sh" build package

tree=$root/build/deb
# Debian's own compiler and linker flags (hardening included), as its packages are built.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=None -DTINTALEX_TESTS=OFF -DTINTALEX_TOOLS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "${launcher[@]}" "$@"
cmake --build "$tree" -j"$(nproc)"

rm -f "$tree"/_packages/*.deb
(cd "$tree" && cpack -B "$tree/_packages" >/dev/null)
debs=("$tree"/_packages/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "cpack made no single package" >&2; exit 1; }
cp "${debs[0]}" "$root/build/"
echo "$root/build/$(basename "${debs[0]}")"
