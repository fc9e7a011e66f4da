#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real game as a screen reader finds it over AT-SPI: every control of the window and of its dialogs has
# a name, the board has the focus after start and after each dialog, and its description tells what a step
# and a push did. Everything runs on a session bus of the test's own with its own accessibility bus, so no
# session of the user is touched.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=$(command -v python3 || true)
skip() {
    echo "SKIP: $* (scripts/setup.sh test installs it)" >&2
    exit 77
}
for tool in dbus-run-session dbus-update-activation-environment; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -n "$PYTHON" ] && "$PYTHON" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "at-spi2-core is not installed"

# A private session bus for the whole test; it ends with the test, and the accessibility bus it started
# with it.
if [ -z "${QUADERON_A11Y_BUS:-}" ]; then
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY
    exec dbus-run-session -- env QUADERON_A11Y_BUS=1 bash "$0" "$@"
fi

source "$HERE/desktop.sh"
start_desktop
# The accessibility bus, started on demand by the session bus, lives in this test's folders and display.
dbus-update-activation-environment "DISPLAY=$DISPLAY" "HOME=$WORK/wm" "XDG_RUNTIME_DIR=$WORK/run" ||
    fail "the private session bus takes no environment"
GAME_ENV+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)

tree() {
    env "HOME=$WORK/wm" "XDG_RUNTIME_DIR=$WORK/run" "$PYTHON" "$HERE/accessibility_tree.py" "$1" "$GAME_PID" \
        "${@:2}"
}

write_settings
start_game
case "$(title)" in *"Level 1 "*) ;; *) fail "started on '$(title)', not on level 1" ;; esac
tree focus canvas || fail "the board does not have the focus after start"
tree check "$(title)" || fail "the main window has unnamed controls"

# The visible window of the game other than the main window.
other_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$GAME_PID" --name '.' 2>/dev/null); do
        [ "$w" = "$WIN" ] || { echo "$w"; return 0; }
    done
    return 1
}
no_other_window() {
    ! other_window >/dev/null
}

# Opens a window by its key, checks every control of it for a name, runs the command in the other arguments
# with the window's id and name, closes it with Escape and finds the focus back on the board.
check_dialog() {
    local key=$1 what=$2 dialog= name
    shift 2
    wait_for 10 no_other_window || fail "a window is still open before $what"
    keys "$key"
    local tenths=300
    while [ -z "$dialog" ]; do
        dialog=$(other_window) || true
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "$key did not open $what"
        [ -n "$dialog" ] || sleep 0.1
    done
    wait_for 10 window_mapped "$dialog" || fail "$what is not mapped"
    name=$(xdotool getwindowname "$dialog")
    tree check "$name" || fail "$what has unnamed controls"
    [ $# -eq 0 ] || "$@" "$dialog" "$name"
    # A window that has only just appeared may not take the key yet: Escape is given again until it counts.
    local tries=0
    while ! no_other_window; do
        press_in "$dialog" Escape
        wait_for 2 no_other_window && break
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "Escape does not close $what"
    done
    tree focus canvas || fail "the board does not have the focus after $what"
}

# The records are a table: the current level's row is selected, and Down selects the next one.
walk_records() {
    local dialog=$1 name=$2
    tree selected "$name" 1 || fail "the records do not select level 1"
    press_in "$dialog" Down
    tree selected "$name" 2 || fail "Down in the records did not select level 2"
}

# The help reads as text: each key, then what it does.
read_help() {
    tree text "$2" "Arrow keys: step" || fail "the help does not read as plain text"
}

check_dialog ctrl+i "the level info"
check_dialog ctrl+g "the records" walk_records
check_dialog ctrl+shift+h "the score comparison"
check_dialog ctrl+l "the level browser"
check_dialog F1 "the help" read_help

# A level handed over by a second start: the pusher walks one square, then pushes the box one square; the
# goal is two squares further.
mkdir -m 700 "$WORK/levels"
printf '#######\r\n#@ $ .#\r\n#######\r\nTitle: Reader\r\n' >"$WORK/levels/Reader.xsb"
(cd "$WORK/tmp" && game_env "$GAME" "$WORK/levels/Reader.xsb" >"$WORK/second.out" 2>&1) ||
    fail "the second start ended with status $?: $(cat "$WORK/second.out")"
wait_for 30 bash -c "xdotool getwindowname $WIN | grep -q Reader" || fail "the level was not handed over: '$(title)'"
tree focus canvas || fail "the board does not have the focus on the new level"

start_text=$(tree describe) || fail "the board has no description"
square=$(sed -n 's/.*Pusher at \([0-9][0-9]*\), \([0-9][0-9]*\)\..*/\1 \2/p' <<<"$start_text")
[ -n "$square" ] || fail "the description does not name the pusher's square: '$start_text'"
read -r col row <<<"$square"
keys Right
tree wait-description "Moved to $((col + 1)), $row" || fail "the step was not told"
keys Right
tree wait-description "Pushed box to $((col + 3)), $row, 0 of 1 on goals" || fail "the push was not told"

close_game
echo "every control is named, the board has the focus and tells each step"
