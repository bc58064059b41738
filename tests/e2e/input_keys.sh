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
WORK=$(mktemp -d)
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
LOG=$WORK/run.log
cp "$EXE" "$WORK/"
cp -r "$(dirname "$EXE")/shaders" "$(dirname "$EXE")/assets" "$WORK/"

ALSOFT_DRIVERS=null "$WORK/$(basename "$EXE")" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "using default bindings" 30 || fail "no bindings line"

win=""
for _ in $(seq 1 150); do
    win=$(xdotool search --name "^Korum Velsa PS$" 2>/dev/null | head -n1)
    [[ -n "$win" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the program stopped on its own"
    sleep 0.2
done
[[ -n "$win" ]] || fail "no window titled 'Korum Velsa PS'"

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
