#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes docs/screenshot.png: the game under a virtual X server, a few steps into a numbered level, one box
# pushed onto a goal.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh play
tools=(xvfb xdotool imagemagick)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Please run: sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADERON_TESTS=OFF -DQUADERON_BENCH=OFF >/dev/null
cmake --build build --target quaderon

display=:77
Xvfb "$display" -screen 0 1024x640x24 >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill "$game" "$xvfb" 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 1
# A private temporary folder keeps this copy apart from one the user may be running.
DISPLAY=$display QUADERON_HOME=$home TMPDIR=$home QUADERON_NO_MIDI=1 LANG=en_US.UTF-8 ./build/quaderon &
game=$!
sleep 2
export DISPLAY=$display
xdotool key Escape # the first start asks for a player name
sleep 3.5          # the splash closes
xdotool key ctrl+t
sleep 0.5
for k in Left Up Up Right Down; do xdotool key "$k"; sleep 0.2; done
sleep 0.5
window=$(xdotool search --onlyvisible --name "Quaderon" | head -n 1)
import -window "$window" docs/screenshot.png
echo "wrote docs/screenshot.png"
