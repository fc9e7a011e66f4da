#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window under a real window manager: centred at start, fixed in size, maximized and restored through
# the window manager's own commands, and back at its normal size and place afterwards.
source "$(dirname "$0")/desktop.sh"
start_desktop
write_settings
start_game

read -r x y w h < <(geometry)
cx=$((x + w / 2 - 640))
cy=$((y + h / 2 - 512))
[ "${cx#-}" -le 8 ] && [ "${cy#-}" -le 30 ] || fail "not centred: client area $w x $h at $x,$y"

# Dragging an edge does not make another size.
xdotool windowsize "$WIN" $((w + 120)) $((h - 90))
sleep 0.5
wait_for 5 bash -c "[ \"\$(xwininfo -id $WIN | awk '/^  Width/ {print \$NF}')\" = $w ]" ||
    fail "the window took another size: $(geometry)"

maximize
sleep 0.5 # the game lays itself out; the window must stay maximized all the same
maximized || fail "the window dropped out of the maximized state"
read -r mx my mw mh < <(geometry)
[ "$mw" -ge 1270 ] && [ "$mh" -ge 950 ] || fail "maximized, yet only $mw x $mh"

restore
wait_for 5 bash -c "[ \"\$(xwininfo -id $WIN | awk '/^  Width/ {w=\$NF} /^  Height/ {h=\$NF} END {print w, h}')\" = '$w $h' ]" ||
    fail "restored to $(geometry), not to $x $y $w $h"
read -r rx ry rw rh < <(geometry)
[ "$rx $ry" = "$x $y" ] || fail "restored at $rx,$ry instead of $x,$y"
echo "normal $w x $h at $x,$y; maximized $mw x $mh; restored"
