#!/usr/bin/env bash
# The real program, started as the README starts it (the built executable in
# bin/), loads everything the game keeps for the whole run, in order, and goes
# on running its frames in the main menu until it is asked to quit.
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"
WORK=$(mktemp -d)
trap 'if [[ -n "${pid:-}" ]]; then kill -KILL "$pid" 2>/dev/null; fi; rm -rf "$WORK"' EXIT
LOG=$WORK/run.log

SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null "$EXE" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "^Initial load done$" 60 || fail "the persistent load did not finish"

# The persistent set in queue order: strings, fonts, UI textures, player
# models and animations, then the 23 sounds.
order=$(grep -E '^\[!\] Load ' "$LOG" | sed 's/.* from //' | tr '\n' ' ')
expected="strings.edt font.tim fontm.fnt font.fnt fonti.fnt fonth.fnt inst_screen_text.tim sefa.tim korum_ui.tim \
sefa.fm sefa_snowman.fm sefa_yukionna.fm sefa_chair.fm sefa.anm tori.anm "
[[ "$order" == "$expected"* ]] || fail "files read out of order: $order"
[ "$(grep -c '^\[!\] Load sound from sounds/' "$LOG")" -ge 23 ] || fail "not every persistent sound was read"
grep -q "^FILES TO LOAD: 38$" "$LOG" || fail "no 'FILES TO LOAD: 38' line"
grep -q "Another loading is in progress" "$LOG" && fail "a load was refused"

# The main menu's own files load over its first frames.
wait_for_line "$LOG" "^Gameplay load done$" 60 || fail "the main menu did not run after the persistent load"
kill -0 "$pid" 2>/dev/null || fail "the program stopped after loading"
kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
echo "game_start: ok"
