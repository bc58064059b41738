#!/usr/bin/env bash
# A key typed into the real window reaches the input layer: F6 pressed in the
# game's X window shows the debug overlay, and pressing it again hides it.
set -uo pipefail

if [[ "${1:-}" != --under-x ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --under-x "$@"
fi
EXE=$2
. "$(dirname "$0")/lib.bash"

# A private copy, so the run writes its settings file nowhere shared.
private_copy "$EXE" shaders assets data

ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "using default bindings" 30 || fail "no bindings line"
wait_for_window "^Korum Velsa PS$" 30

# Keys sent to a window as synthetic events are ignored by SDL; focus the
# window and type through the X test extension, as a keyboard would. The key
# is held for a few steps: a press and release polled in the same step leave
# the key up at the update and count as no press.
press() {
    xdotool windowfocus --sync "$win"
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
}
shot() {
    sleep 1
    import -window "$win" "$WORK/$1.png" || fail "no screenshot"
}
pixelsDiffering() {
    local ae
    ae=$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)
    echo "${ae%% *}"
}

shot hidden
press F6
shot shown
press F6
shot hiddenAgain

[[ $(pixelsDiffering hidden shown) != 0 ]] || fail "F6 did not show the overlay"
[[ $(pixelsDiffering hidden hiddenAgain) == 0 ]] || fail "a second F6 did not hide the overlay"
echo "input_keys: ok"
