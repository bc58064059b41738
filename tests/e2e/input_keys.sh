#!/usr/bin/env bash
# A key typed into the real window reaches the input layer: F6 pressed in the
# game's X window shows the debug overlay, and pressing it again hides it.
set -uo pipefail

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    on_own_display bash "$0" --under-x "$@"
    exit
fi
EXE=$2

# A private copy, so the run writes its settings file nowhere shared.
private_copy "$EXE" shaders assets data

ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "using default bindings" 30 || fail "no bindings line"
wait_for_window "^Korum Velsa PS$" 30

# The title's files are loaded and its picture has stopped changing: the
# picture without the overlay.
wait_for_line "$LOG" "^Gameplay load done$" 60 || fail "the title did not load"
capture_steady "$win" "$WORK/hidden.png" 30
overlay_shown() { ! same_picture "$WORK/hidden.png" "$1"; }
overlay_hidden() { same_picture "$WORK/hidden.png" "$1"; }

# Keys sent to a window as synthetic events are ignored by SDL; focus the
# window and type through the X test extension, as a keyboard would. F6 is
# held until the window shows its effect, as a hand would: a press and
# release polled in the same step leave the key up at the update and count
# as no press, and on a loaded machine a step may come seldom.
pressF6Until() {
    xdotool windowfocus --sync "$win"
    xdotool keydown F6
    capture_until "$win" "$WORK/$1.png" 30 "$2"
    xdotool keyup F6
}

pressF6Until shown overlay_shown
# The release is seen before the next press. No picture tells it, but the
# overlay's figures change with every frame drawn: two changes after the
# release mean the loop has polled the keys since.
differs_from_last() { ! same_picture "$WORK/last.png" "$1"; }
for _ in 1 2; do
    import -window "$win" "$WORK/last.png" || fail "no screenshot"
    capture_until "$win" "$WORK/next.png" 30 differs_from_last
done
overlay_shown "$WORK/next.png" || fail "the overlay went when F6 was let go"
pressF6Until hiddenAgain overlay_hidden
echo "input_keys: ok"
