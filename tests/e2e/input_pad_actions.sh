#!/usr/bin/env bash
# Keys typed into the real window become the pad's actions: the pad echo
# program (tests/apps/PadEcho.cpp) runs the shell on an X display and prints
# "pressed <action>" / "released <action>" each step. With no bindings file
# the built-in defaults drive the pad; with a file that moves Cross to
# another key, that key drives Cross and the default one no longer does.
# Both runs end on SIGTERM with status 0.
#
# $1 is the game executable (unused: the echo has a program of its own).
set -uo pipefail

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    on_own_display bash "$0" --under-x "$@"
    exit
fi
binary_dir=${KORUM_BINARY_DIR:?KORUM_BINARY_DIR is not set}
APP=$binary_dir/bin/korum_pad_echo
[[ -x "$APP" ]] || fail "$APP is not built"

# Keys (xdotool's names) the default bindings give to pad actions.
DEFAULT_KEYS=(
    "z Cross"
    "KP_2 Cross"
    "Return Start"
    "Up Up"
    "a Left"
    "space Triangle"
    "KP_6 Circle"
    "p Select"
)
SECONDS_TO_WAIT=10

# A private folder: the program reads its bindings file beside itself.
private_copy "$APP" shaders

start() {
    env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
    pid=$!
    wait_for_window "^Pad echo$" "$SECONDS_TO_WAIT"
    # Keys sent to a window as synthetic events are ignored by SDL; focus the
    # window and type through the X test extension, as a keyboard would.
    xdotool windowfocus --sync "$win" || fail "could not focus the window"
}

stop() {
    kill -TERM "$pid"
    for _ in $(seq 1 $((SECONDS_TO_WAIT * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the pad echo did not end on SIGTERM"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [[ $status -eq 0 ]] || fail "the pad echo exited with status $status"
}

# The program's lines after the first $1.
linesAfter() { tail -n +$(($1 + 1)) "$LOG"; }
lineCount() { wc -l <"$LOG"; }
# waitForLineAfter COUNT LINE: true once LINE is among the lines after COUNT.
waitForLineAfter() {
    for _ in $(seq 1 $((SECONDS_TO_WAIT * 10))); do
        linesAfter "$1" | grep -qxF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# typeKey KEY ACTION: holding KEY presses ACTION, letting go releases it, and
# nothing else happens. The key stays down until the press is seen: a press
# and release polled in the same step leave the action up and count as none.
typeKey() {
    local key=$1 action=$2 before
    before=$(lineCount)
    xdotool keydown "$key"
    waitForLineAfter "$before" "pressed $action" || { xdotool keyup "$key"; fail "$key: no 'pressed $action'"; }
    xdotool keyup "$key"
    waitForLineAfter "$before" "released $action" || fail "$key: no 'released $action'"
    [[ "$(linesAfter "$before")" == "pressed $action"$'\n'"released $action" ]] ||
        fail "$key: expected only $action pressed and released, got: $(linesAfter "$before" | tr '\n' '|')"
}

# typeUnboundKey KEY: KEY, held while the Start key is pressed and released
# as a marker, drives no action. Once the marker's press is seen, KEY's press
# (sent first) has been handled with KEY still down.
typeUnboundKey() {
    local key=$1 before
    before=$(lineCount)
    xdotool keydown "$key"
    xdotool keydown Return
    waitForLineAfter "$before" "pressed Start" || { xdotool keyup Return "$key"; fail "no 'pressed Start' after $key"; }
    xdotool keyup Return
    waitForLineAfter "$before" "released Start" || { xdotool keyup "$key"; fail "no 'released Start' after $key"; }
    xdotool keyup "$key"
    [[ "$(linesAfter "$before")" == "pressed Start"$'\n'"released Start" ]] ||
        fail "$key: expected no action, got: $(linesAfter "$before" | tr '\n' '|')"
}

# The built-in defaults.
start
grep -qxF "assets/input_bindings.json was not found - using default bindings..." "$LOG" ||
    fail "defaults: no not-found notice"
for entry in "${DEFAULT_KEYS[@]}"; do
    read -r key action <<<"$entry"
    typeKey "$key" "$action"
done
stop

# A bindings file that gives Cross to V alone.
mkdir -p "$WORK/assets"
cat >"$WORK/assets/input_bindings.json" <<'EOF'
{
    "keyboard": {"action": {"Cross": ["V"], "Start": ["RETURN"]}},
    "gamepad": {"action": {}, "axis": []}
}
EOF
start
! grep -qe "was not found" -e "\[ERROR\]" "$LOG" || fail "bindings file: not read: $(cat "$LOG")"
typeKey v Cross
typeKey Return Start
typeUnboundKey z
stop

echo "input_pad_actions: ok"
