#!/usr/bin/env bash
# A player in the house on a real X display walks up to a wall and looks
# around it in first person: from where she wakes, Up until she stands at the
# bedroom's south wall, R2 for first person, then the view turned left and
# right with the right stick's default keys. No view on the way may be mostly
# black (a wall close to the camera once vanished into the clear colour), and
# each turn must change the picture. Screenshots are kept in the build folder.
set -uo pipefail

binary_dir=${KORUM_BINARY_DIR:?KORUM_BINARY_DIR is not set}
out=$binary_dir/e2e/house_wall_turn

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    mkdir -p "$out"
    rm -f "$out"/*.png
    on_own_display bash "$0" --under-x "$@"
    exit
fi
EXE=$2

private_copy "$EXE" shaders assets data
env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
wait_for_window "^Korum Velsa PS$" 60

shot() {
    import -window "$win" "$out/$1.png" || fail "no screenshot $1"
}
# The share of the picture brighter than near-black.
lit() {
    convert "$out/$1.png" -colorspace Gray -threshold 6% -format '%[fx:mean]' info:
}
# shot_lit NAME: a screenshot that must not be mostly black.
shot_lit() {
    shot "$1"
    awk -v l="$(lit "$1")" 'BEGIN { exit !(l > 0.5) }' || fail "$1 is mostly black (lit share $(lit "$1"))"
}
differs() {
    local ae
    ae=$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)
    [[ "${ae%% *}" != 0 ]] || fail "$2 looks the same as $1"
}

# The title once its files are in; then Cross through the menu's first entry
# and the four instruction pages (a press that lands in a dissolve is not
# taken, so Cross is repeated) until the house has loaded.
wait_for_line "$LOG" "Gameplay load done" 60 || fail "the title screen's files never loaded"
for ((i = 0; i < 40; i++)); do
    grep -q "^Load done" "$LOG" && break
    hold 0.3 z
    sleep 1.2
done
wait_for_line "$LOG" "^Load done" 30 || fail "the house never loaded"
sleep 3
shot_lit woken

# She wakes facing into the room with the camera behind her: Up walks her to
# the wall before her, and on against it.
hold 5 w
sleep 1
shot_lit at_wall
differs woken at_wall

# R2 while standing: first person, facing the wall from right before it.
hold 0.3 t
sleep 2
shot_lit first_person
differs at_wall first_person

# The right stick's keys turn the view: Delete to the left, Page Down back
# past the start to the right.
hold 1 Delete
sleep 0.5
shot_lit turned_left
differs first_person turned_left
hold 2 Next
sleep 0.5
shot_lit turned_right
differs turned_left turned_right

kill -0 "$pid" 2>/dev/null || fail "the game stopped on its own"
echo "house_wall_turn: screenshots in $out"
