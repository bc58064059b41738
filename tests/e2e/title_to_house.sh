#!/usr/bin/env bash
# A player's first minutes on a real X display: the title screen, Cross on
# its first entry, the four instruction pages (Cross on each), the house,
# Start there opening the pause menu and closing it, a walk to the bed and
# Cross there (the countdown and the dream on the balcony), the run through
# the dream hall and the block world's door, and Select in the block world
# (waking in the real bed and getting up). Keys are typed into the game's
# window; each stop waits for what only its screen shows (its reference
# picture in tests/e2e/reference/title_to_house/, on the part of the picture
# named in the table below; KORUM_UPDATE_REFERENCE=1 rewrites them), and its
# picture is kept in the build folder.
set -uo pipefail

binary_dir=${KORUM_BINARY_DIR:?KORUM_BINARY_DIR is not set}
source_dir=${KORUM_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$binary_dir/e2e/title_to_house
reference=$source_dir/tests/e2e/reference/title_to_house

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    mkdir -p "$out"
    rm -f "$out"/*.png
    on_own_display bash "$0" --under-x "$@"
    exit
fi
EXE=$2

# What only each awaited screen shows: NAME FRACTION CROP... (see look in
# lib.bash). Each must reject the others' pictures and a black one.
screens() {
    cat <<'EOF'
house       0.05 480x360+0+0
pause       0.05 430x85+28+5
dream       0.05 480x360+0+0
hall        0.1  480x360+0+0
blockworld  0.1  480x360+0+0
awake       0.05 480x360+0+0
EOF
}
# screen NAME [AS]: waits for the window to show the screen AS (NAME unless
# given), keeping the picture as NAME.
screen() {
    local fields
    # A screen seen again has its reference already.
    [[ -n "${2:-}" && -n "${KORUM_UPDATE_REFERENCE:-}" ]] && return 0
    fields=($(screens | awk -v n="${2:-$1}" '$1 == n'))
    ((${#fields[@]} > 2)) || fail "no screen ${2:-$1} in the table"
    look "$1" "${fields[0]}" 60 "${fields[@]:1}"
    (($? != 1)) || fail "$1: the window never showed the screen ${fields[0]}; see $out"
}
if [[ -z "${KORUM_UPDATE_REFERENCE:-}" ]]; then
    screens | while read -r name fraction crops; do echo "$name $reference/$name.png $fraction $crops"; done >"$out/checks.txt"
    cross_check "$out/checks.txt"
fi

private_copy "$EXE" shaders assets data
env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
wait_for_window "^Korum Velsa PS$" 60

shot() {
    import -window "$win" "$out/$1.png" || fail "no screenshot $1"
}
same() {
    local ae
    ae=$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)
    [[ "${ae%% *}" == 0 ]]
}
brightness() {
    convert "$out/$1.png" -colorspace Gray -format '%[fx:mean]' info:
}
# shot_until NAME TEST SECONDS [KEY]: a screenshot NAME every second (after
# pressing KEY, when given) until its brightness passes the awk TEST on b,
# such as "b < 0.3"; fails when time runs out. The game's speed under Xvfb
# varies, so a scene is waited for rather than timed.
shot_until() {
    local name=$1 test=$2 seconds=$3 key=${4:-} i
    for ((i = 0; i < seconds; i++)); do
        [[ -n "$key" ]] && press "$key"
        sleep 1
        shot "$name"
        awk -v b="$(brightness "$name")" "BEGIN { exit !($test) }" && return 0
    done
    fail "$name: the screen never became $test"
}
# press_until NAME TEST KEY [SECONDS]: KEY, then a screenshot NAME every
# second until its brightness passes the awk TEST on b; KEY again when
# SECONDS (5 unless given) bring nothing (a busy machine may drop a press, or
# the scene may not take it yet), up to four times.
press_until() {
    local name=$1 test=$2 key=$3 seconds=${4:-5} attempt i
    for attempt in 1 2 3 4; do
        press "$key"
        for ((i = 0; i < seconds; i++)); do
            sleep 1
            shot "$name"
            awk -v b="$(brightness "$name")" "BEGIN { exit !($test) }" && return 0
        done
    done
    fail "$name: $key never made the screen $test (brightness $(brightness "$name"))"
}
# Cross until the window settles on a picture other than PREVIOUS, kept as
# NAME. The game takes Cross only on a page that is fully shown; a press that
# lands in a dissolve (a loaded machine runs them slowly) is ignored, so it is
# repeated, but only when nothing at all changed after it.
next_page() {
    local previous=$1 name=$2 attempt i
    for attempt in 1 2 3 4 5; do
        press z
        for ((i = 0; i < 40; i++)); do
            sleep 0.5
            shot "$name"
            same "$previous" "$name" && continue
            sleep 0.7
            shot "$name.again"
            # Settled on something that is not the black between two pages.
            if same "$name" "$name.again" && awk -v b="$(brightness "$name")" 'BEGIN { exit !(b > 0.01) }'; then
                rm -f "$out/$name.again.png"
                return 0
            fi
        done
        same "$previous" "$name" || fail "$name never settled"
    done
    fail "Cross never left $previous"
}

# The title appears once the menu's own files are in; its music fades in.
wait_for_line "$LOG" "Gameplay load done" 60 || fail "the title screen's files never loaded"
sleep 1
shot title

# Cross on "MENU_START": the first page dissolves in (about half a second).
next_page title page0
# Each page: Cross, its dissolve out, a quarter second of black, the next in.
for page in 1 2 3; do
    next_page "page$((page - 1))" "page$page"
done

# Past the last page the game switches to the house and fades it in.
for attempt in 1 2 3; do
    press z
    wait_for_line "$LOG" "^Load done" 20 && break
done
wait_for_line "$LOG" "^Load done" 1 || fail "the house never loaded"
screen house

# Start in the house opens the pause menu over the darkened world: only the
# menu halves the picture's brightness (the house itself keeps moving, so a
# mere change would prove nothing).
lit=$(brightness house)
press_until pause "b < 0.75 * $lit" Return
screen pause

# Start again closes the menu: the house as bright as before.
press_until house_again "b > 0.85 * $lit" Return
screen house_again house

# The bed is to the camera's left of where the player wakes: walking that
# way the player ends at the bedroom's wall beside the bed, and Cross there
# walks the player to the bed with the camera turning to it. Where the walk
# ends varies, and so does the picture there: that she reached the bed shows
# in the dream that follows, which Cross starts only there.
hold 3 a

# Lying in bed, the countdown, the picture breaking up into blocks, and the
# dream growing in: the balcony of the dream house under the night sky, far
# darker than the bedroom. Cross again only if none of it began (once the
# player walks to the bed, Cross goes unheard until the dream).
press_until dream "b < 0.3 && b > 0.02" z 30
screen dream

# The dream begins on the balcony, the camera looking north. Running north
# (held long enough for the player to have control on a slow machine)
# crosses the dream hall to its north wall, at the door back to the bedroom.
hold 35 shift w
screen hall

# West along the wall to the hall's corner (held long: a loaded machine runs
# fewer frames a second, and the wall stops the player anyway), then back
# east a little at a time: at each stop face the wall and try Cross, until
# the block world's door (the first door from the west that leads somewhere)
# opens and the game switches to it.
count() { grep -c -- "$1" "$LOG"; }
hold 12 shift a
hold 1.5 d
for ((i = 0; i < 80; i++)); do
    hold 0.5 w
    press z
    sleep 1
    (($(count "^switch level: korum_bw") >= 1)) && break
    (($(count "spawn: Bedroom") == 0)) || fail "the hall's door back to the bedroom opened before the block world's"
    # Once the door has begun to open, these keys go unheard.
    hold 0.15 d
done
for ((i = 0; i < 300; i++)); do
    (($(count "^switch level: korum_bw") >= 1)) && break
    sleep 0.1
done
(($(count "^switch level: korum_bw") >= 1)) || fail "the block world's door never opened"
for ((i = 0; i < 600; i++)); do
    (($(count "^Load done") >= 2)) && break
    sleep 0.1
done
(($(count "^Load done") >= 2)) || fail "the block world never loaded"
screen blockworld

# Select in the block world once the player has control: the pinch, the
# picture breaking up, black, and the real bedroom growing in (the house
# loaded a second time) with the player getting out of bed.
for ((i = 0; i < 120; i++)); do
    (($(count "^Load done") >= 3)) && break
    press p
    sleep 1
done
(($(count "^Load done") >= 3)) || fail "Select in the block world never woke the player"
shot_until waking "b > 0.3" 120
screen awake

kill -0 "$pid" 2>/dev/null || fail "the game stopped on its own"
echo "title_to_house: screenshots in $out"
