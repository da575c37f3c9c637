#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
# SPDX-License-Identifier: GPL-3.0-or-later
# Orca over the configuration window, headless: a private PulseAudio with a null sink,
# speech-dispatcher speaking through espeak-ng into it, and Orca logging every utterance. The
# window is walked with Tab from its first control to its last; each field must be spoken with
# its caption, and Space on the hourly sound field must open a menu whose items Orca reads.
# Prints the lines Orca spoke; with TINTALEX_A11Y_MEASURE=1 it only prints those of the walk.
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/desktops.bash"
as_own_user
source "$(dirname "$0")/a11y.bash"

a11y_start 'cardemis= 1' 'calmedebut= 22' 'calmefin= 7'
a11y_orca_start

a11y_python a11y_orca.py "$WORK/orca.log" "${TINTALEX_A11Y_MEASURE:-0}"
