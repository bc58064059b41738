#!/usr/bin/env bash
# A key typed into the real window reaches the input layer: F6 pressed in the
# game's X window shows the debug overlay, and pressing it again hides it.
set -euo pipefail

if [[ "${1:-}" != --under-x ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --under-x "$@"
fi
exe="$2"

# A private copy, so the run writes its settings file nowhere shared.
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

# Line-buffered, so the log is complete when the run is stopped.
ALSOFT_DRIVERS=null stdbuf -oL "$work/$(basename "$exe")" >"$work/out.log" 2>&1 &
pid=$!

win=""
for _ in $(seq 1 150); do
    win=$(xdotool search --name "^Korum Velsa PS$" 2>/dev/null | head -n1 || true)
    [[ -n "$win" ]] && break
    kill -0 "$pid" 2>/dev/null || { echo "the game exited early"; cat "$work/out.log"; exit 1; }
    sleep 0.2
done
[[ -n "$win" ]] || { echo "no window titled 'Korum Velsa PS'"; cat "$work/out.log"; exit 1; }

shot() {
    sleep 1
    import -window "$win" "$work/$1.png"
}
differs() {
    local ae
    ae=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)
    echo "$1 vs $2: $ae pixels differ"
    [[ "${ae%% *}" != 0 ]]
}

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

shot hidden
press F6
shot shown
press F6
shot hiddenAgain

differs hidden shown || { echo "F6 did not show the overlay"; exit 1; }
if differs hidden hiddenAgain; then
    echo "a second F6 did not hide the overlay"
    exit 1
fi
grep -q "assets/input_bindings.json was not found - using default bindings..." "$work/out.log"
echo "F6 typed into the window toggled the overlay"
