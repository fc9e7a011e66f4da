#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Idle cost of the running game: processor time and wake-ups over a stretch of seconds without input,
# read from /proc. The game runs under a private X server with a window manager, music "on if idle",
# the system's synthesizer probing for an audio output (none on a build machine) and no wave sounds.
# Usage: bench/idle_cpu.sh [path/to/quaderon] [seconds, default 30]
# IDLE_SETTLE=S waits S seconds after the start before measuring (default 4: the splash has closed). The
# pusher animates for about 12 s after the last input and then rests; a settle time of 15 s or more
# measures the resting game alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../build/quaderon}
seconds=${2:-30}
source "$here/../tests/e2e/desktop.sh" "$exe"

# As the tests start the game, but with the music's own device probing left on.
GAME_ENV=(QT_QPA_PLATFORM=xcb "QUADERON_HOME=$WORK/home" "TMPDIR=$WORK/tmp" "XDG_RUNTIME_DIR=$WORK/run"
    QUADERON_NO_SOUND=1 LANG=C.UTF-8)

start_desktop
write_settings $'Midi=1\r\n'"${IDLE_SETTINGS:-}"
start_game
sleep "${IDLE_SETTLE:-4}" # the splash closes, the first paint is done
echo "measuring $(cat /proc/$GAME_PID/comm) ($GAME_PID) for $seconds s" >&2

ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$GAME_PID/status"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(switches)
sleep "$seconds"
t1=$(ticks)
s1=$(switches)
awk -v t="$((t1 - t0))" -v hz="$hz" -v s="$seconds" -v w="$((s1 - s0))" 'BEGIN {
    printf "idle over %d s: %.3f s of processor time = %.2f%% of one core; %.1f wake-ups per second\n",
           s, t / hz, 100 * t / hz / s, w / s }'
