#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The full-size setting through real closes: maximized at close is stored, the next start is maximized
# again and keeps it, and a restored window stores the normal size. Every close ends the game cleanly.
source "$(dirname "$0")/desktop.sh"
start_desktop
write_settings
start_game
maximize
close_game
[ "$(ini_value Vollbild)" = 1 ] || fail "closed maximized, but Vollbild=$(ini_value Vollbild)"
times=("$EXIT_MS")

start_game
wait_for 5 maximized || fail "Vollbild=1, yet the window did not start maximized"
sleep 1
maximized || fail "the window started maximized but dropped the state"
close_game
[ "$(ini_value Vollbild)" = 1 ] || fail "the second start lost the setting: Vollbild=$(ini_value Vollbild)"
times+=("$EXIT_MS")

start_game
wait_for 5 maximized || fail "the third start is not maximized"
restore
close_game
[ "$(ini_value Vollbild)" = 0 ] || fail "closed restored, but Vollbild=$(ini_value Vollbild)"
times+=("$EXIT_MS")

# How long an exit takes depends on the machine: a hang fails in close_game, the times are only shown.
echo "exits took ${times[*]} ms"
