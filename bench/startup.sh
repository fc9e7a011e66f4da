#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the game as a player meets it: the time from exec to the first mapped main window and the
# resident memory 3 s later, over RUNS starts under a private X server with a window manager, each with a
# fresh program folder and a one-level file on the command line; then the time of `--version` and of
# `--solve` on that file, which need no display. Reports min / median / max.
# Usage: bench/startup.sh [-n RUNS] [path/to/quaderon]
set -euo pipefail
runs=5
if [ "${1:-}" = -n ]; then
    runs=$2
    shift 2
fi
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../build/quaderon}
source "$here/../tests/e2e/desktop.sh" "$exe"
start_desktop

level="$WORK/one.xsb"
printf '#######\r\n#@ $ .#\r\n#######\r\n' >"$level"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# min / median / max of the numbers on stdin, with a unit.
summary() {
    sort -n | awk -v unit="$1" '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "min %g %s, median %g %s, max %g %s (%d runs)\n", v[1], unit, m, unit, v[NR], unit, NR }'
}

: >"$WORK/start.ms"
: >"$WORK/rss.kb"
for ((run = 1; run <= runs; run++)); do
    rm -rf "$WORK/home" && mkdir -m 700 "$WORK/home"
    write_settings
    t0=$(now_ms)
    env "${GAME_ENV[@]}" "$GAME" "$level" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
    WIN=
    until [ -n "$WIN" ] && window_mapped "$WIN"; do
        WIN=$(window_titled 'Quaderon 3') || true
        [ $(($(now_ms) - t0)) -lt 20000 ] || fail "the main window did not appear"
        sleep 0.005
    done
    echo $(($(now_ms) - t0)) >>"$WORK/start.ms"
    sleep 3
    awk '/^VmRSS/ {print $2}' "/proc/$GAME_PID/status" >>"$WORK/rss.kb"
    kill -TERM "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
done
echo "start-up to the mapped main window: $(summary ms <"$WORK/start.ms")"
echo "resident memory 3 s later:          $(awk '{print int($1 / 1024)}' "$WORK/rss.kb" | summary MB)"

: >"$WORK/version.ms"
: >"$WORK/solve.ms"
for ((run = 1; run <= runs; run++)); do
    t0=$(now_ms)
    env -u DISPLAY "$GAME" --version >/dev/null
    echo $(($(now_ms) - t0)) >>"$WORK/version.ms"
    t0=$(now_ms)
    env -u DISPLAY "$GAME" --solve "$level" >/dev/null
    echo $(($(now_ms) - t0)) >>"$WORK/solve.ms"
done
echo "--version:                          $(summary ms <"$WORK/version.ms")"
echo "--solve on a one-level file:        $(summary ms <"$WORK/solve.ms")"
