#!/usr/bin/env bash
# Start-up with and without a bindings file, headless: the not-found notice
# without one, silence with a good one, and with a broken one the error on
# standard output and a game that goes on running (no message box is opened
# without a display).
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"

private_copy "$EXE" shaders assets data
GAME=$COPY
BINDINGS=$WORK/assets/input_bindings.json
NOT_FOUND="assets/input_bindings.json was not found - using default bindings..."

# Runs the game until its main loop has loaded the title; it must still be
# running then.
run() {
    # Emptied here, not only by the program's redirection: the wait below
    # must not read the previous run's lines before this program has started.
    : >"$LOG"
    SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null "$GAME" >"$LOG" 2>&1 &
    pid=$!
    wait_for_line "$LOG" "Using EAX Reverb" 30 || fail "$1: start-up did not get to the audio"
    wait_for_line "$LOG" "^Gameplay load done$" 60 || fail "$1: the main loop did not get to load the title"
    kill -0 "$pid" 2>/dev/null || fail "$1: the program stopped on its own"
    kill -TERM "$pid"
    wait "$pid"
    pid=""
}
has() { grep -qxF -- "$2" "$LOG" || fail "$1: missing line: $2"; }
lacks() { ! grep -qF -- "$2" "$LOG" || fail "$1: unexpected: $2"; }

rm -f "$BINDINGS"
run "no file"
has "no file" "$NOT_FOUND"
lacks "no file" "[ERROR]"

cp "$KORUM_SOURCE_DIR/tests/pc/input/fixtures/default_bindings.json" "$BINDINGS"
run "good file"
lacks "good file" "was not found"
lacks "good file" "[ERROR]"

printf '{"keyboard": {"action": {"Cross": ["NOPE"]}}, "gamepad": {"action": {}, "axis": []}}' >"$BINDINGS"
run "unknown key"
has "unknown key" '[ERROR] assets/input_bindings.json: Loading keyboard mapping: value not found for string "NOPE"'
lacks "unknown key" "was not found"

: >"$BINDINGS"
run "empty file"
grep -q '^\[ERROR\] assets/input_bindings.json: \[json.exception.parse_error.101\] parse error at line 1, column 1' "$LOG" ||
    fail "empty file: no parse error naming the file and the place"
echo "input_bindings_file: ok"
