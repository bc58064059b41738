#!/usr/bin/env bash
# The game as a player meets it, on a real X display: the program started
# as the README starts it (its own folder, the null audio driver) and keys of
# the default bindings typed into its window. The route: the title screen and
# the four instruction pages; the house; the console, its prompt and a little
# of the mini-game, left with Select; the bed, the countdown and the dream on
# the balcony; the dream hall and its door into the block world; the hat and
# scarf there; the block world's door back into the hall; the hall's door
# into the snow world; an igloo, in and out; Yuki's item; the hat and scarf
# equipped in the pause menu; the snowman, and back; the snow world's door
# back into the hall; the bedroom of the dream, its TV switched on and off
# until it shows the kalimba, and the kalimba screen; the hall again, both
# eggs laid there; the final cutscene. The route below is a table of steps; each
# waits for what the game reports in its log (level loads, states,
# cutscenes, notices, triggers and NPCs coming into reach, where the pause
# menu's cursor went, where the player came to rest) with a time-out, never for a fixed time. Walks are short
# holds of a direction repeated until the expected trigger is reached or the
# player stands past a line. At each stop a screenshot is kept in the build
# folder (build/e2e/playthrough/) and compared with its reference picture in
# tests/e2e/reference/playthrough/ (KORUM_UPDATE_REFERENCE=1 rewrites them).
#   bash tests/e2e/playthrough.sh build/bin/korum_velsa   (KORUM_BINARY_DIR, KORUM_SOURCE_DIR set)
set -uo pipefail

binary_dir=${KORUM_BINARY_DIR:?KORUM_BINARY_DIR is not set}
source_dir=${KORUM_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$binary_dir/e2e/playthrough
reference=$source_dir/tests/e2e/reference/playthrough

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    mkdir -p "$out"
    rm -f "$out"/*.png
    on_own_display bash "$0" --under-x "$@"
    exit
fi
EXE=$2
# The end of the game's log with the failure (the whole is kept in game.log).
fail() {
    echo "FAIL: $*" >&2
    echo "--- the game's last lines (all of them, and the screenshots, in $out) ---" >&2
    grep -a -v '^POS' "$LOG" | tail -n 40 >&2
    exit 1
}

# ---- The verbs of the route ------------------------------------------------

# Lines of the log already read past: each expectation looks only at what
# the game said after the last one it found.
cursor=0
step=0
# The time-outs of the route are those of an idle machine; a loaded one runs
# the game's frames slower, and every time-out is this many times longer.
slack=3
where="the start"

# seen PATTERN: true (and the cursor moved past it) once a line after the
# cursor matches PATTERN (an extended regular expression).
seen() {
    local n
    n=$(tail -n +$((cursor + 1)) "$LOG" | grep -a -n -E -m1 -- "$1" | cut -d: -f1)
    [[ -n "$n" ]] || return 1
    cursor=$((cursor + n))
}
alive() {
    kill -0 "$pid" 2>/dev/null || fail "the game stopped on its own (at $where)"
}

# expect PATTERN SECONDS: waits for the game to report PATTERN.
expect() {
    local i
    for ((i = 0; i < $2 * 10 * slack; i++)); do
        seen "$1" && return 0
        alive
        sleep 0.1
    done
    fail "$where: no '$1' within $(($2 * slack)) s"
}
# until_seen PATTERN SECONDS KEY...: presses the keys (together) every two
# seconds until the game reports PATTERN: for screens that take a press only
# once they are ready for it, and presses a loaded machine may miss.
until_seen() {
    local pattern=$1 seconds=$2 i
    shift 2
    for ((i = 0; i < seconds * slack; i += 2)); do
        hold 0.3 "$@"
        local j
        for ((j = 0; j < 20; j++)); do
            seen "$pattern" && return 0
            sleep 0.1
        done
        alive
    done
    fail "$where: no '$pattern' within $((seconds * slack)) s of pressing $*"
}
# walk PATTERN SECONDS KEY...: the keys held in short steps until the game
# reports PATTERN (a trigger or an NPC coming into reach).
walked=0
walk() {
    local pattern=$1 seconds=$2 end
    shift 2
    end=$((SECONDS + seconds * slack))
    walked=0
    while ((SECONDS < end)); do
        hold 0.25 "$@"
        walked=$((walked + 1))
        seen "$pattern" && return 0
        alive
    done
    fail "$where: walking $* never reached '$pattern' within $((seconds * slack)) s"
}

# step KEY...: one short step with the keys, then the wait for the game's
# "POS x y z" line that says where the player came to rest, a few frames
# after the keys.
step() {
    local rests i
    rests=$(grep -a -c '^POS ' "$LOG")
    hold 0.25 "$@"
    for ((i = 0; i < 20; i++)); do
        (($(grep -a -c '^POS ' "$LOG") > rests)) && break
        sleep 0.1
    done
}
# past AXIS OP VALUE: true when the player last came to rest with her x or z
# below (<) or above (>) VALUE.
past() {
    local position
    position=$(grep -a '^POS ' "$LOG" | tail -n1 | cut -d' ' -f"$([[ $1 == x ]] && echo 2 || echo 4)")
    [[ -n "$position" ]] && awk -v p="$position" -v v="$3" -v op="$2" 'BEGIN { exit !(op == "<" ? p < v : p > v) }'
}

# go AXIS OP VALUE SECONDS KEY...: the keys held in short steps until the
# player comes to rest past the line AXIS OP VALUE: for stretches with
# nothing to reach at their end. It leaves the cursor where it was, so a
# trigger that comes into reach on the way is still seen by the walk after it.
go() {
    local axis=$1 op=$2 value=$3 seconds=$4 end
    shift 4
    end=$((SECONDS + seconds * slack))
    while ((SECONDS < end)); do
        step "$@"
        past "$axis" "$op" "$value" && return 0
        alive
    done
    fail "$where: walking $* never brought $axis $op $value within $((seconds * slack)) s (last: $(grep -a '^POS ' "$LOG" | tail -n1))"
}

# sweep PATTERN SECONDS LANE SIDE: runs to and fro across a piece of ground
# until the game reports PATTERN (someone who wanders there comes into reach).
# LANE is "AXIS LOW HIGH KEY-TO-LOW KEY-TO-HIGH": each lane is run until the
# player stands past LOW, then back past HIGH; SIDE, in the same form, is one
# running step across between two lanes, turning at its ends.
sweep() {
    local pattern=$1 seconds=$2 end
    local -a lane=($3) side=($4)
    local key=${lane[3]} across=${side[3]}
    end=$((SECONDS + seconds * slack))
    while ((SECONDS < end)); do
        step Shift_L "$key"
        seen "$pattern" && return 0
        alive
        local turn=0
        if [[ $key == "${lane[3]}" ]]; then
            past "${lane[0]}" "<" "${lane[1]}" && turn=1 key=${lane[4]}
        else
            past "${lane[0]}" ">" "${lane[2]}" && turn=1 key=${lane[3]}
        fi
        if ((turn)); then
            step Shift_L "$across"
            seen "$pattern" && return 0
            if past "${side[0]}" "<" "${side[1]}"; then
                across=${side[4]}
            elif past "${side[0]}" ">" "${side[2]}"; then
                across=${side[3]}
            fi
        fi
    done
    fail "$where: running to and fro never brought '$pattern' within $((seconds * slack)) s"
}

# press_until PATTERN SECONDS ANSWER KEY: presses KEY, waits for the game's
# ANSWER to the press (a cutscene it starts, ended) or PATTERN, and presses
# again until PATTERN: for what comes by chance, after a number of tries.
press_until() {
    local pattern=$1 seconds=$2 answer=$3 key=$4 end i
    end=$((SECONDS + seconds * slack))
    while ((SECONDS < end)); do
        press "$key"
        for ((i = 0; i < 200; i++)); do
            # One look for both: the first of them in the log decides.
            if seen "$pattern|$answer"; then
                sed -n "${cursor}p" "$LOG" | grep -a -q -E -- "$pattern" && return 0
                break
            fi
            alive
            sleep 0.1
        done
    done
    fail "$where: pressing $key never brought '$pattern' within $((seconds * slack)) s"
}

# back KEY...: as many short steps with the keys as the last walk took: its
# way back, with the opposite keys.
back() {
    local i
    for ((i = 0; i < walked; i++)); do hold 0.25 "$@"; done
    alive
}

# ---- The pictures ------------------------------------------------------------
# Each stop is judged on what only its screen shows (see look in lib.bash).

# next_name NAME: sets name to the numbered name of the next stop or page.
next_name() {
    step=$((step + 1))
    printf -v name '%02d_%s' "$step" "$1"
}
# stop NAME FRACTION [CROP...] [moving]: the window must come to show the
# reference picture NAME on the crops (the whole picture without them).
# "moving": a picture that never rests, whose reference is taken at once.
stop() {
    local name fraction=$2 rest_seconds=10
    next_name "$1"
    shift 2
    [[ "${*: -1}" == moving ]] && rest_seconds=1 && set -- "${@:1:$#-1}"
    (($# > 0)) || set -- "$kWhole"
    look "$name" "$name" $((10 * slack)) "$fraction" "$@"
    (($? != 1)) || fail "$name: the window never showed the reference picture; see $out"
}
# page NAME: Cross until the window shows the page NAME, the whole picture
# nearly as its reference. A page takes Cross only once it is fully shown,
# and a loaded machine runs the dissolves slowly: a second press comes only
# after a long wait, or it would turn two pages.
page() {
    local name attempt
    next_name "$1"
    for attempt in 1 2 3; do
        press z
        look "$name" "$name" 15 0.01 "$kWhole" && return 0
        alive
    done
    fail "$where: Cross never turned to the page $name"
}
# Every stop must reject every other stop's reference picture and a black
# one: a check that accepts another screen proves nothing. Cheap, and before
# the game starts.
self_check() {
    local n=0 verb name fraction crops
    while read -r verb name fraction crops; do
        case $verb in
            stop) ;;
            page) fraction=0.01 crops=$kWhole ;;
            *) continue ;;
        esac
        n=$((n + 1))
        crops=${crops% moving}
        echo "$name $reference/$(printf '%02d_%s' "$n" "$name").png $fraction ${crops:-$kWhole}"
    done < <(route) >"$out/checks.txt"
    cross_check "$out/checks.txt"
}

# at TEXT: names the part of the route that follows, for failure messages.
at() {
    where="$*"
    echo "-- $where ($((SECONDS - started)) s)"
}

# ---- The route -------------------------------------------------------------
# One step a line: a verb and its arguments. Keys are the default bindings:
# W A S D walk (relative to the camera), Shift runs, Z is Cross, X is
# Triangle, C is Circle, Return is Start, P is Select, Y is L2.
route() {
    cat <<'EOF'
at the title screen
expect  "Game state: MainMenu" 60
stop    title 0.01
at the instruction pages
page    page1
page    page2
page    page3
page    page4
at the house: the player by her desk, facing into the room, the camera behind her
until_seen "^Load done" 30 z
expect  "Game state: Gameplay" 30
stop    house 0.02
at the console: back toward the north wall, then along it to the console, Cross, Yes
go      z "<" -37650 10 s
walk    "reach: ZIBO" 20 d
until_seen "Game state: ZiboPrompt" 10 z
# The prompt over the room, without the room's lower edge, which shows
# through and varies with where the walk to the console ended.
stop    zibo_prompt 0.029 440x320+20+0
until_seen "Cutscene start: zibo_cutscene" 10 z
expect  "Game state: ZiboGame" 30
stop    minigame_title 0.05 200x130+140+85
at the mini-game: Start, a few steps and jumps, Select to leave
press   z
hold    2 d
# The field's green ground with the score under it, which neither the
# mini-game's title, nor its "READY", nor its end shows (the hero is soon
# hit, and the sky flashes red as she falls).
stop    minigame_play 0.1 250x14+115+250
press   z
hold    1 a
press   z
hold    1 d
until_seen "Cutscene start: zibo_cutscene" 20 p
expect  "Cutscene end: zibo_cutscene" 30
at the bed: the camera now looks at the north wall; right across the room, then up to the bed, Cross
go      x ">" 1500 20 d
walk    "reach: Bed" 20 w
until_seen "Cutscene start: go_to_bed_cutscene" 10 z
at the countdown and the dream
expect  "Game state: CaptureEffect" 60
expect  "Trigger entered: SceneBalcony" 60
expect  "Cutscene end: go_to_bed_cutscene" 60
stop    dream_balcony 0.05
at the dream hall: straight on from the balcony to the bedroom door, then left to the block world door
walk    "Trigger entered: SceneNexus" 30 Shift_L w
go      z "<" -5600 20 Shift_L w
# The last steps are walked: the picture is taken within a walking step of
# where the door comes into reach, not a running one.
walk    "reach: Bedroom" 20 w
# Where a walk ends varies by a step or so, and a picture taken there
# differs from its reference along every edge: such stops allow more.
stop    dream_hall 0.4
go      z "<" -6600 10 w
walk    "reach: korum_bw" 20 a
hold    0.3 a
until_seen "Cutscene start: teleport_to_world" 10 z
expect  "Loading level: korum_bw" 20
expect  "Game state: Gameplay" 30
stop    block_world 0.1
at the block world's hat and scarf: right past the door's walls, back to the stand's row, right to the stand
go      x ">" -46800 20 Shift_L a
go      z "<" -26500 20 Shift_L s
go      z "<" -27400 10 s
walk    "reach: HatScarf" 20 a
until_seen "Cutscene start: get_item" 10 z
expect  "Notice: " 20
# Judged on the notice's text, once it has typed itself out.
stop    hat_and_scarf 0.02 290x18+95+254
until_seen "Cutscene end: get_item" 20 z
at the block world's door back to the hall: up past the door's walls, left to the door, toward it, Cross
go      z ">" -24300 20 Shift_L w
go      z ">" -23650 10 w
go      x "<" -48000 20 Shift_L d
go      x "<" -48950 10 d
walk    "reach: Nexus" 10 s
until_seen "Cutscene start: teleport_to_world" 10 z
expect  "Loading level: korum" 20
expect  "Game state: Gameplay" 30
stop    hall_from_block_world 0.1
at the dream hall's door into the snow world: right along the doors, toward the door, Cross
go      x ">" 36700 20 Shift_L a
go      x ">" 37350 10 a
walk    "reach: korum_sw" 20 s
until_seen "Cutscene start: teleport_to_world" 10 z
expect  "Loading level: korum_sw" 20
expect  "Game state: Gameplay" 30
stop    snow_world 0.1
at an igloo: out from the door's row, then right along the igloos' fronts into the doorway of the fourth
go      z ">" -31000 10 w
go      x ">" 36800 20 Shift_L a
walk    "Enter igloo 4" 20 a
expect  "Cutscene end: teleport_to_igloo" 20
stop    igloo 0.05
at out of the igloo: back through its doorway; outside, the camera looks along +x
walk    "Trigger entered: IglooExit" 20 s
expect  "Cutscene end: teleport_from_igloo" 20
at Yuki's item: back along the igloos to where Yuki wanders, to and fro across it until she is in reach, Cross
go      x "<" 36300 20 Shift_L s
sweep   "NPC in reach: Yuki" 60 "z -36300 -33900 a d" "x 34900 36700 s w"
until_seen "Cutscene start: mafu_interact" 10 z
expect  "Notice: " 30
stop    yuki_item 0.02 290x18+95+254
until_seen "Cutscene end: get_item" 20 z
at equipping the hat and scarf: Start, Cross on Effects, right to the hat and scarf, Cross
until_seen "Game state: PauseMenu" 10 Return
until_seen "Pause menu: cursor on Snow spirit" 10 z
until_seen "Pause menu: cursor on Hat and scarf" 10 d
# The menu's text: what the hat and scarf are, and the cursor's row (the
# rest of the list lets the world show through).
stop    effects 0.1 440x40+20+5 210x20+245+60
until_seen "Cutscene start: equip_item" 10 z
expect  "Cutscene end: equip_item" 20
at transforming: Circle into the snowman, and Circle back
until_seen "Cutscene start: transform" 10 c
expect  "Cutscene end: transform" 30
# The snowman where the player stood, by the colours of his hat and of his
# whole: he faces wherever she did at the end of the walk to Yuki.
stop    snowman 0.2 100x60+190+80% 110x205+180+75%
until_seen "Cutscene start: transform" 10 c
expect  "Cutscene end: transform" 30
at the snow world's door back to the hall: out past the door's walls, left to the door, toward it, Cross
go      z ">" -31900 20 Shift_L d
go      x "<" 33500 20 Shift_L s
go      x "<" 33050 10 s
walk    "reach: Nexus" 20 a
until_seen "Cutscene start: teleport_to_world" 10 z
expect  "Loading level: korum" 20
expect  "Game state: Gameplay" 30
stop    hall_from_snow_world 0.1
at the bedroom in the dream: left along the doors to the bedroom's, toward it, Cross
go      x "<" 37000 20 Shift_L d
go      x "<" 36500 10 d
walk    "reach: Bedroom" 20 s
until_seen "Cutscene start: teleport_to_world" 10 z
expect  "Spawn player at spawn 'Bedroom'" 40
expect  "Game state: Gameplay" 30
at the TV: left to it, Cross to switch it on and off until a switch-on shows the kalimba
walk    "reach: TV" 20 d
press_until "Cutscene start: kalimba_enter" 200 "Cutscene end: turn_tv" z
expect  "Game state: Kalimba" 30
# The kalimbas scroll: each row is judged shifted by however far it went
# (within one kalimba's width); which keys and notes light up varies.
stop    kalimba 0.2 220x100+130+40~60 220x100+130+220~60 moving
until_seen "Cutscene start: kalimba_exit" 10 z
expect  "Cutscene end: turn_tv" 40
at the bedroom's door into the hall: right, then up to the door, Cross
go      x ">" -450 10 d
walk    "reach: Nexus" 20 w
until_seen "Cutscene start: teleport_to_world" 10 z
expect  "Spawn player at spawn 'Nexus'" 40
expect  "Game state: Gameplay" 30
at the eggs: L2 lays the hat and scarf's; Start, Cross on Effects, Cross on the snow spirit, L2 lays its egg
until_seen "Cutscene start: lay_egg" 10 y
expect  "Cutscene end: lay_egg" 30
# The egg at her feet: the hat and scarf's, red and white.
stop    first_egg 0.15 66x40+208+320
until_seen "Game state: PauseMenu" 10 Return
until_seen "Pause menu: cursor on Snow spirit" 10 z
until_seen "Cutscene start: equip_item" 10 z
expect  "Cutscene end: equip_item" 20
until_seen "Cutscene start: lay_egg" 10 y
at the final cutscene: both eggs laid, her pose and the last notice, Cross
expect  "Cutscene start: final_cutscene" 40
expect  "Notice: " 40
stop    final_cutscene 0.02 290x18+95+254
until_seen "Cutscene end: final_cutscene" 30 z
EOF
}

[[ -n "${KORUM_UPDATE_REFERENCE:-}" ]] || self_check

private_copy "$EXE" shaders assets data
# The game's log is kept with the screenshots.
LOG=$out/game.log
env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
echo "screenshots and the game's log are kept in $out"
wait_for_window "^Korum Velsa PS$" 60
started=$SECONDS

while read -r verb args; do
    [[ -z "$verb" || "$verb" == "#"* ]] && continue
    t0=$SECONDS
    if [[ "$verb" == at ]]; then at "$args"; else eval "$verb $args"; fi
    ((SECONDS - t0 > 4)) && echo "   ($((SECONDS - t0)) s: $verb $args)"
done < <(route)
[[ -z "${KORUM_UPDATE_REFERENCE:-}" ]] || self_check

alive
# The game's peak resident memory over the whole route, as the program ran
# it in its window (reported, not judged: it depends on the GL driver).
echo "playthrough: peak resident memory of the game $(awk '/^VmHWM:/ {printf "%.1f MB", $2 / 1024}' /proc/$pid/status)"
echo "playthrough: $((SECONDS - started)) s, screenshots in $out"
