#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quaderon developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The mail button against a server that takes the connection and never answers: the sending window's
# Cancel (Escape) gives the game back at once, and a session that ends during a sending (SIGTERM) stops the
# transfer and closes the game as usual, with the position and the settings saved.
source "$(dirname "$0")/desktop.sh"
PYTHON=$(command -v python3) || { echo "SKIP: python3 is not installed" >&2; exit 77; }

# A local port that accepts and then says nothing.
"$PYTHON" -c '
import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True)
held = []
while True:
    held.append(s.accept()[0])
' >"$WORK/silent.port" 2>&1 &
PIDS+=($!)
wait_for 10 test -s "$WORK/silent.port" || fail "the silent server did not start"
port=$(head -n 1 "$WORK/silent.port")

start_desktop
write_settings $'Toolbar=1\r\n[Hidden]\r\nemail=1\r\nEMailServer=127.0.0.1:'"$port"$'\r\n'
mkdir -m 700 "$WORK/levels"
printf '#####\r\n#@$.#\r\n#####\r\nTitle: Mailed\r\n' >"$WORK/levels/Tiny.xsb"
# A level named at start: no first-start question.
env "${GAME_ENV[@]}" "$GAME" "$WORK/levels/Tiny.xsb" >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
PIDS+=("$GAME_PID")
find_main_window
# The splash closes by itself.
wait_for 10 bash -c "[ \$(xdotool search --onlyvisible --pid $GAME_PID --name '^Quaderon' | wc -l) -eq 1 ]" ||
    fail "the splash stays"
caption=$(title)
case "$caption" in *Tiny.xsb*) ;; *) fail "started on '$caption', not on the level file" ;; esac

# The envelope: the left tool bar's fifth row, second column.
press_envelope() {
    local x y w h
    read -r x y w h < <(geometry)
    xdotool mousemove $((x + 50)) $((y + 168)) click 1
    wait_for 5 bash -c "xdotool getwindowname $WIN | grep -q '^Sending '" ||
        fail "the envelope did not start a sending: '$(title)'"
}
sending_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$GAME_PID" --name '^Quaderon$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Quaderon ] || continue
        echo "$w"
        return 0
    done
    return 1
}

press_envelope
wait_for 5 sending_window || fail "no sending window with Cancel"
press_in "$(sending_window)" Escape
wait_for 3 bash -c "[ \"\$(xdotool getwindowname $WIN)\" = \"$caption\" ]" ||
    fail "Escape did not stop the sending: '$(title)'"
sleep 0.5
window_titled 'Quaderon 3' >/dev/null || fail "the main window is gone"
! sending_window >/dev/null || fail "the sending window stays"

press_envelope
sleep 1
rm -f "$WORK/home/autoload.xbp"
ini_before=$(md5sum <"$WORK/home/QUADERON.INI")
start=$(date +%s%N)
kill -TERM "$GAME_PID"
wait_game_end 5 "the game still runs 5 s after SIGTERM during a sending"
took=$((($(date +%s%N) - start) / 1000000))
status=0
wait "$GAME_PID" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ -s "$WORK/home/autoload.xbp" ] || fail "the position was not saved"
[ "$(md5sum <"$WORK/home/QUADERON.INI")" != "$ini_before" ] || fail "the settings were not written"
case "$(ini_value Extern)" in *Tiny.xsb) ;; *) fail "the settings do not name the level: $(ini_value Extern)" ;; esac
echo "Escape stops a sending; SIGTERM during a sending ended the game after $took ms, files saved"
