#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Keys typed into the real window reach the game, a key outside the play keys still closes the splash,
# and a second start hands its level file over to the running game and ends.
source "$(dirname "$0")/desktop.sh"
start_desktop
write_settings
start_game
seen=$(date +%s%N)

visible_windows() {
    xdotool search --onlyvisible --pid "$GAME_PID" --name '^Quaderon' 2>/dev/null | wc -l
}
main_window_alone() {
    [ "$(visible_windows)" -eq 1 ]
}
# The splash closes by itself three seconds after start; only a key that comes well before proves anything.
if [ "$(visible_windows)" -ge 2 ]; then
    keys x
    if [ $((($(date +%s%N) - seen) / 1000000)) -lt 2000 ]; then
        wait_for 1 main_window_alone || fail "x did not close the splash"
    fi
fi
wait_for 5 main_window_alone || fail "the splash stays"

case "$(title)" in *"Level 1 "*) ;; *) fail "started on '$(title)', not on level 1" ;; esac
keys ctrl+n
wait_for 5 bash -c "xdotool getwindowname $WIN | grep -q 'Level 2 '" || fail "Ctrl+N gave '$(title)'"
keys ctrl+v
wait_for 5 bash -c "xdotool getwindowname $WIN | grep -q 'Level 1 '" || fail "Ctrl+V gave '$(title)'"

mkdir -m 700 "$WORK/levels"
printf '#####\r\n#@$.#\r\n#####\r\nTitle: Handed over\r\n' >"$WORK/levels/Tiny.xsb"
start=$(date +%s%N)
(cd "$WORK/tmp" && game_env "$GAME" "$WORK/levels/Tiny.xsb" >"$WORK/second.out" 2>&1) ||
    fail "the second start ended with status $?: $(cat "$WORK/second.out")"
echo "the second start ended after $((($(date +%s%N) - start) / 1000000)) ms"
wait_for 5 bash -c "xdotool getwindowname $WIN | grep -q 'Tiny'" || fail "no hand-over: '$(title)'"

# The pusher walks into the box and pushes it onto the goal: solved.
keys Right
wait_for 5 bash -c "xdotool getwindowname $WIN | grep -q -E ' - [0-9]+:[0-9]{2}:[0-9]{2}$'" ||
    fail "the arrow key did not solve the level: '$(title)'"
# The solved display takes Return on its button: the way on, here the same level again (the folder holds
# no other), without the solving time in the title.
keys Return
wait_for 5 bash -c "! xdotool getwindowname $WIN | grep -q -E ' - [0-9]+:[0-9]{2}:[0-9]{2}$'" ||
    fail "Return on the solved display did nothing: '$(title)'"
close_game
echo "keys, splash and hand-over work; exit took $EXIT_MS ms"
