# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The end-to-end tests' desktop: a private X server with a real window manager, and the real game in it.
# Sourced by each test with the game's executable as its first argument. Every test gets its own display
# (Xvfb picks a free number), its own program folder and runtime folder, so tests can run side by side.
set -euo pipefail

GAME=$(realpath "$1")
shift

for tool in Xvfb openbox xdotool wmctrl xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test.sh installs it)" >&2
        exit 77
    fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quaderon-e2e.XXXXXX")
chmod 700 "$WORK"
mkdir -m 700 "$WORK/home" "$WORK/tmp" "$WORK/run" "$WORK/wm"
PIDS=()
GAME_PID=

cleanup() {
    local pid
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PIDS[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    [ -z "${E2E_SHOT:-}" ] || import -window root "$E2E_SHOT" 2>/dev/null || true
    echo "FAIL: $*" >&2
    if [ -s "$WORK/game.err" ]; then
        echo "--- the game's error output:" >&2
        cat "$WORK/game.err" >&2
    fi
    exit 1
}

# Waits up to $1 seconds (in tenths) for the command in the other arguments to succeed.
wait_for() {
    local tenths=$(($1 * 10))
    shift
    while ! "$@" >/dev/null 2>&1; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}

start_desktop() {
    # A loaded machine now and then loses the X server or the window manager right at the start: each is
    # started again a few times before the test gives up, and the logs say what happened.
    local attempt
    for attempt in 1 2 3; do
        start_x_server && start_window_manager && return 0
        echo "desktop start $attempt failed, trying again" >&2
        stop_desktop
    done
    show_desktop_logs
    fail "the window manager did not start"
}

start_x_server() {
    # Xvfb chooses a free display number itself and tells it through a file descriptor.
    : >"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    PIDS+=("$XVFB_PID")
    wait_for 20 grep -q '^[0-9][0-9]*$' "$WORK/display" || return 1
    export DISPLAY=":$(head -n 1 "$WORK/display")"
}

start_window_manager() {
    HOME="$WORK/wm" openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    PIDS+=("$WM_PID")
    local tenths=200
    while ! wmctrl -m >/dev/null 2>&1; do
        kill -0 "$WM_PID" 2>/dev/null && kill -0 "$XVFB_PID" 2>/dev/null || return 1
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}

stop_desktop() {
    local pid
    for pid in "${WM_PID:-}" "${XVFB_PID:-}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

show_desktop_logs() {
    local log
    for log in xvfb openbox; do
        if [ -s "$WORK/$log.log" ]; then
            echo "--- $log.log:" >&2
            tail -n 20 "$WORK/$log.log" >&2
        fi
    done
}

# The settings file the game starts with; a player name keeps the first-start questions away.
write_settings() {
    printf '[Quaderon]\r\nSprache=1000\r\nPlayerName=Tester\r\n%s' "${1:-}" >"$WORK/home/QUADERON.INI"
}

# The game's environment: this test's own folders, no sound.
GAME_ENV=(QT_QPA_PLATFORM=xcb "QUADERON_HOME=$WORK/home" "TMPDIR=$WORK/tmp" "XDG_RUNTIME_DIR=$WORK/run"
    QUADERON_NO_MIDI=1 QUADERON_NO_SOUND=1 LANG=C.UTF-8)
game_env() {
    env "${GAME_ENV[@]}" "$@"
}

# Starts the game and waits for its main window; WIN is its id (the splash is called "Quaderon" too).
# Without a saved position the game asks for the player's name first; that question is cancelled.
start_game() {
    local first=
    [ -e "$WORK/home/autoload.xbp" ] || first=1
    env "${GAME_ENV[@]}" "$GAME" "$@" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$! # env runs the game in its own place
    PIDS+=("$GAME_PID")
    find_main_window
    if [ -n "$first" ]; then
        local dialog=
        local tenths=100
        while [ -z "$dialog" ]; do
            dialog=$(window_titled 'Select player') || true
            tenths=$((tenths - 1))
            [ "$tenths" -gt 0 ] || fail "the first start did not ask for the player"
            [ -n "$dialog" ] || sleep 0.1
        done
        press_in "$dialog" Escape
        wait_for 5 eval '! window_titled "Select player"' ||
            fail "the player question stays"
        find_main_window # the window was made again while the question was up
    fi
}

find_main_window() {
    WIN=
    local tenths=200
    while [ -z "$WIN" ]; do
        WIN=$(window_titled 'Quaderon 3') || true
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "the main window did not appear"
        [ -n "$WIN" ] || sleep 0.1
    done
    wait_for 10 window_mapped "$WIN" || fail "the main window is not mapped"
}

# The visible window of the game whose title starts with $1 (xdotool's own match also finds windows
# that carried such a title earlier).
window_titled() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$GAME_PID" --name "^$1" 2>/dev/null); do
        case "$(xdotool getwindowname "$w" 2>/dev/null)" in "$1"*) echo "$w"; return 0 ;; esac
    done
    return 1
}

# Waits up to $1 seconds for the game to end, in steps of 20 ms; fails with the message $2 otherwise.
wait_game_end() {
    local left=$(($1 * 50))
    while ! game_ended; do
        left=$((left - 1))
        [ "$left" -gt 0 ] || fail "$2"
        sleep 0.02
    done
}

# Ended, though not yet waited for (a zombie), or gone.
game_ended() {
    local state
    state=$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

window_mapped() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

title() {
    xdotool getwindowname "$WIN"
}

# x y width height of the window's client area, in screen coordinates.
geometry() {
    xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# Maximizes through the window manager, as its title-bar button does, and gives the window a moment
# (openbox delivers a stray Escape to a dialog that opens during the change).
maximize() {
    wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
    wait_for 5 maximized || fail "the window manager did not maximize the window"
    sleep 0.5
}

restore() {
    wmctrl -i -r "$WIN" -b remove,maximized_vert,maximized_horz
    wait_for 5 not_maximized || fail "the window manager could not restore the window"
    sleep 0.5
}

maximized() {
    xprop -id "$WIN" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' &&
        xprop -id "$WIN" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ'
}

not_maximized() {
    ! maximized
}

# Keys typed into a window as a player types them: the window gets the focus, then the keyboard is used.
# (Keys sent to a window directly arrive half: the release fails once the key closed the window.)
press_in() {
    local window=$1
    shift
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    if ! wait_for 1 bash -c "[ \"\$(xdotool getwindowfocus)\" = $window ]"; then
        xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
    fi
    PRESSED_AT=$(date +%s%N)
    xdotool key --delay 80 "$@"
}

keys() {
    press_in "$WIN" "$@"
}

ini_value() {
    tr -d '\r' <"$WORK/home/QUADERON.INI" | sed -n "s/^$1=//p" | head -n 1
}

# Closes the game the way a player does: the window's close button, then Yes to "Exit Quaderon?".
# Sets EXIT_MS to the time from the answer to the end of the process.
close_game() {
    local dialog= asked=0
    local tenths=0
    while [ -z "$dialog" ]; do
        # Right after a change of state openbox may hand the new dialog a stray Escape, which answers
        # "No": then the close is asked for again.
        if [ "$tenths" -eq 0 ]; then
            asked=$((asked + 1))
            [ "$asked" -le 3 ] || fail "no confirmation came up on closing"
            wmctrl -i -c "$WIN"
            tenths=30
        fi
        dialog=$(window_titled 'Confirm') || true
        tenths=$((tenths - 1))
        [ -n "$dialog" ] || sleep 0.1
    done
    # A dialog that has only just appeared may not take keys yet: the answer is given again until it counts.
    local tries=0
    while :; do
        press_in "$dialog" Return
        if wait_for 1 bash -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable"; then
            break
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "the confirmation does not take Return"
    done
    wait_game_end 10 "the game did not end within 10 s of the answer"
    EXIT_MS=$((($(date +%s%N) - PRESSED_AT) / 1000000))
    local status=0
    wait "$GAME_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
    if grep -E -i 'segmentation|abort|destroyed while|still running|QObject::' "$WORK/game.err" >&2; then
        fail "the game complained on its way out"
    fi
}
