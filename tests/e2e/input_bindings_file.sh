#!/usr/bin/env bash
# Start-up with and without a bindings file, headless: the not-found notice
# without one, silence with a good one, and with a broken one the error on
# standard output and a game that goes on running (no message box is opened
# without a display).
set -euo pipefail
exe="$1"
fixture="$KORUM_SOURCE_DIR/tests/input/fixtures/default_bindings.json"

work=$(mktemp -d)
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
bin=$(dirname "$exe")
cp "$exe" "$work/"
cp -r "$bin/shaders" "$bin/assets" "$work/"
game="$work/$(basename "$exe")"
bindings="$work/assets/input_bindings.json"
notFound="assets/input_bindings.json was not found - using default bindings..."

# Runs the game for a few seconds; it must still be running at the end.
run() {
    SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null stdbuf -oL "$game" >"$work/out.log" 2>&1 &
    pid=$!
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$1: the game stopped"
        cat "$work/out.log"
        exit 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
}
expectLine() {
    grep -qxF -- "$2" "$work/out.log" || { echo "$1: missing line: $2"; cat "$work/out.log"; exit 1; }
}
expectNo() {
    if grep -qF -- "$2" "$work/out.log"; then echo "$1: unexpected: $2"; cat "$work/out.log"; exit 1; fi
}

rm -f "$bindings"
run "no file"
expectLine "no file" "$notFound"
expectNo "no file" "[ERROR]"

cp "$fixture" "$bindings"
run "good file"
expectNo "good file" "was not found"
expectNo "good file" "[ERROR]"

printf '{"keyboard": {"action": {"Cross": ["NOPE"]}}, "gamepad": {"action": {}, "axis": []}}' >"$bindings"
run "unknown key"
expectLine "unknown key" '[ERROR] Loading keyboard mapping: value not found for string "NOPE"'
expectNo "unknown key" "was not found"

: >"$bindings"
run "empty file"
grep -q '^\[ERROR\] \[json.exception.parse_error.101\]' "$work/out.log" || { echo "empty file: no parse error"; cat "$work/out.log"; exit 1; }
echo "bindings file start-ups behave"
