#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the game as a player meets it: the time from exec to the first mapped main window and the
# resident memory 3 s later, over RUNS starts under a private X server with a window manager, each with a
# fresh program folder and a one-level file on the command line; then the time of `--version` and of
# `--solve` on that file, which need no display. Reports min / median / max.
# With --peer 'COMMAND ARGS' (as often as wanted) other programs are measured in the same run, interleaved
# with the game round by round (each from exec to its first window managed by the window manager, and its
# resident memory 3 s later, with a private home folder), and the game's medians are given as ratios of
# theirs.
# Usage: bench/startup.sh [-n RUNS] [--peer 'COMMAND ARGS']... [path/to/quaderon]
set -euo pipefail
runs=5
peers=()
while [ $# -gt 0 ]; do
    case "$1" in
    -n)
        runs=$2
        shift 2
        ;;
    --peer)
        peers+=("$2")
        shift 2
        ;;
    *) break ;;
    esac
done
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../build/quaderon}
source "$here/../tests/e2e/desktop.sh" "$exe"
start_desktop

level="$WORK/one.xsb"
printf '#######\r\n#@ $ .#\r\n#######\r\n' >"$level"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The median of the numbers on stdin.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# min / median / max of the numbers on stdin, with a unit.
summary() {
    local values
    values=$(sort -n)
    echo "$values" | awk -v unit="$1" -v m="$(echo "$values" | median)" '{ v[NR] = $1 } END {
        printf "min %g %s, median %g %s, max %g %s (%d runs)\n", v[1], unit, m, unit, v[NR], unit, NR }'
}

: >"$WORK/start.ms"
: >"$WORK/rss.kb"
for ((k = 0; k < ${#peers[@]}; k++)); do
    : >"$WORK/peer$k.ms"
    : >"$WORK/peer$k.kb"
done
# Windows the window manager manages, one id a line.
managed_windows() { wmctrl -l 2>/dev/null | awk '{print $1}' | sort; }
# Starts the peer command $1 with its own home folder; appends its start-up time to $2 and its memory to $3.
measure_peer() {
    rm -rf "$WORK/peerhome" && mkdir -m 700 "$WORK/peerhome"
    local before t0 pid
    before=$(managed_windows)
    t0=$(now_ms)
    env HOME="$WORK/peerhome" TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" bash -c "exec $1" \
        >"$WORK/peer.out" 2>&1 &
    pid=$!
    PIDS+=("$pid")
    until [ -n "$(comm -13 <(echo "$before") <(managed_windows))" ]; do
        [ $(($(now_ms) - t0)) -lt 20000 ] || fail "no window of '$1' appeared"
        kill -0 "$pid" 2>/dev/null || fail "'$1' ended before it showed a window"
        sleep 0.005
    done
    echo $(($(now_ms) - t0)) >>"$2"
    sleep 3
    awk '/^VmRSS/ {print $2}' "/proc/$pid/status" >>"$3"
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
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
    for ((k = 0; k < ${#peers[@]}; k++)); do
        measure_peer "${peers[k]}" "$WORK/peer$k.ms" "$WORK/peer$k.kb"
    done
done
echo "start-up to the mapped main window: $(summary ms <"$WORK/start.ms")"
echo "resident memory 3 s later:          $(awk '{print int($1 / 1024)}' "$WORK/rss.kb" | summary MB)"
for ((k = 0; k < ${#peers[@]}; k++)); do
    echo "peer '${peers[k]}':"
    echo "  start-up to its first window:     $(summary ms <"$WORK/peer$k.ms")"
    echo "  resident memory 3 s later:        $(awk '{print int($1 / 1024)}' "$WORK/peer$k.kb" | summary MB)"
    awk -v g="$(median <"$WORK/start.ms")" -v p="$(median <"$WORK/peer$k.ms")" \
        -v gm="$(median <"$WORK/rss.kb")" -v pm="$(median <"$WORK/peer$k.kb")" 'BEGIN {
        printf "  the game against it (medians):   start-up %.2fx, memory %.2fx\n", g / p, gm / pm }'
done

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
