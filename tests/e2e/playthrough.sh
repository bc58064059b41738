#!/usr/bin/env bash
# The game as a player meets it, on a real X display: the program started
# as the README starts it (its own folder, the null audio driver) and keys of
# the default bindings typed into its window. The route: the title screen and
# the four instruction pages; the house; the console, its prompt and a little
# of the mini-game, left with Select; the bed, the countdown and the dream on
# the balcony; the dream hall and its door into the block world; the hat and
# scarf there; the block world's door back into the hall. (The snow world,
# equipping, transforming, the TV and the kalimba, the eggs and the final
# cutscene are not on it yet.) The route below is a table of steps; each
# waits for what the game reports in its log (level loads, states,
# cutscenes, notices, triggers and NPCs coming into reach, where the player
# came to rest) with a time-out, never for a fixed time. Walks are short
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

if [[ "${1:-}" != --under-x ]]; then
    mkdir -p "$out"
    rm -f "$out"/*.png
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --under-x "$@"
fi
EXE=$2
. "$(dirname "$0")/lib.bash"
# The end of the game's log with the failure (the whole is kept in game.log).
fail() {
    echo "FAIL: $*" >&2
    echo "--- the game's last lines (all of them, and the screenshots, in $out) ---" >&2
    grep -a -v '^POS' "$LOG" | tail -n 40 >&2
    exit 1
}

private_copy "$EXE" shaders assets data
# The game's log is kept with the screenshots.
LOG=$out/game.log
env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
echo "screenshots and the game's log are kept in $out"
wait_for_window "^Korum Velsa PS$" 60
started=$SECONDS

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

# go AXIS OP VALUE SECONDS KEY...: the keys held in short steps until the
# player comes to rest (the game's "POS x y z" line after a walk) with her x
# or z below (<) or above (>) VALUE: for stretches with nothing to reach at
# their end. It leaves the cursor where it was, so a trigger that comes into
# reach on the way is still seen by the walk after it.
go() {
    local axis=$1 op=$2 value=$3 seconds=$4 end column position rests i
    shift 4
    column=$([[ $axis == x ]] && echo 2 || echo 4)
    end=$((SECONDS + seconds * slack))
    while ((SECONDS < end)); do
        rests=$(grep -a -c '^POS ' "$LOG")
        hold 0.25 "$@"
        # The line comes once she has come to rest, a few frames after the keys.
        for ((i = 0; i < 20; i++)); do
            (($(grep -a -c '^POS ' "$LOG") > rests)) && break
            sleep 0.1
        done
        position=$(grep -a '^POS ' "$LOG" | tail -n1 | cut -d' ' -f"$column")
        [[ -n "$position" ]] && awk -v p="$position" -v v="$value" -v op="$op" \
            'BEGIN { exit !(op == "<" ? p < v : p > v) }' && return 0
        alive
    done
    fail "$where: walking $* never brought $axis $op $value within $((seconds * slack)) s (last: $(grep -a '^POS ' "$LOG" | tail -n1))"
}

# How far a pixel may be from the reference's and count as the same: the
# GPU emulation under llvmpipe and the CRT shader's blending vary a little.
kFuzz=12%

# back KEY...: as many short steps with the keys as the last walk took: its
# way back, with the opposite keys.
back() {
    local i
    for ((i = 0; i < walked; i++)); do hold 0.25 "$@"; done
    alive
}

# A screenshot of the window, and the same at the reference pictures' size.
shot() {
    import -window "$win" "$out/$1.png" || fail "no screenshot $1"
    convert "$out/$1.png" -resize 480x360! "$out/$1.small.png"
}
same_picture() {
    local ae
    ae=$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)
    [[ "${ae%% *}" == 0 ]]
}
# Fewer than one pixel in a thousand of the small pictures changed.
nearly_same_picture() {
    local ae
    ae=$(compare -metric AE -fuzz "$kFuzz" "$out/$1.small.png" "$out/$2.small.png" null: 2>&1)
    ((${ae%% *} < 173))
}
# settle NAME: a screenshot once two in a row, half a second apart, are
# nearly the same picture (a page fully shown, a camera come to rest); up to
# ten seconds.
settle() {
    local i
    shot "$1"
    for ((i = 0; i < 20; i++)); do
        sleep 0.5
        mv "$out/$1.png" "$out/$1.before.png"
        mv "$out/$1.small.png" "$out/$1.before.small.png"
        shot "$1"
        nearly_same_picture "$1.before" "$1" && break
    done
    rm -f "$out/$1.before.png" "$out/$1.before.small.png"
}
# stop NAME FRACTION: a screenshot, compared with the reference picture NAME:
# at most FRACTION of its pixels may differ by more than the fuzz the GPU
# emulation under llvmpipe needs. Moving scenes get a larger FRACTION; a
# still screen is waited for until it settles.
stop() {
    local name=$1 fraction=$2 ae total
    step=$((step + 1))
    name=$(printf '%02d_%s' "$step" "$name")
    if awk -v f="$fraction" 'BEGIN { exit !(f < 0.03) }'; then settle "$name"; else shot "$name"; fi
    if [[ -n "${KORUM_UPDATE_REFERENCE:-}" ]]; then
        mkdir -p "$reference"
        cp "$out/$name.small.png" "$reference/$name.png"
        return 0
    fi
    [[ -f "$reference/$name.png" ]] || fail "no reference picture $reference/$name.png"
    ae=$(compare -metric AE -fuzz "$kFuzz" "$reference/$name.png" "$out/$name.small.png" "$out/$name.diff.png" 2>&1)
    ae=${ae%% *}
    total=$((480 * 360))
    awk -v ae="$ae" -v t="$total" -v f="$fraction" 'BEGIN { exit !(ae <= t * f) }' ||
        fail "$name: $ae of $total pixels differ from the reference (at most $fraction allowed); see $out"
    rm -f "$out/$name.diff.png"
    echo "stop $name: $ae pixels differ ($((SECONDS - started)) s)"
}
# page NAME: Cross until the window settles on a picture other than the
# last stop's and not the black between two pages (a page takes Cross only
# once it is fully shown), kept as the stop NAME.
bright() {
    awk -v b="$(convert "$out/$1.png" -format '%[fx:mean]' info:)" 'BEGIN { exit !(b > 0.005) }'
}
page() {
    local last attempt i
    last=$(basename "$(ls "$out"/[0-9]*.png | grep -v small | tail -n1)" .png)
    # A loaded machine runs the dissolves slowly: a second press comes only
    # after a long wait, or it would turn two pages.
    for attempt in 1 2 3; do
        press z
        shot page.before
        for ((i = 0; i < 30; i++)); do
            sleep 0.5
            shot page.now
            if ! same_picture page.now "$last" && same_picture page.now page.before && bright page.now; then
                rm -f "$out"/page.*.png
                stop "$1" 0.01
                return 0
            fi
            mv "$out/page.now.png" "$out/page.before.png"
        done
    done
    fail "$where: Cross never turned the page"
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
stop    zibo_prompt 0.029
until_seen "Cutscene start: zibo_cutscene" 10 z
expect  "Game state: ZiboGame" 30
stop    minigame_title 0.05
at the mini-game: Start, a few steps and jumps, Select to leave
press   z
hold    2 d
press   z
hold    1 a
press   z
hold    1 d
stop    minigame_play 0.45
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
walk    "reach: Bedroom" 30 Shift_L w
go      z "<" -6600 10 w
# Where a walk ends varies by a step or so, and a picture taken there
# differs from its reference along every edge: such stops allow more.
stop    dream_hall 0.4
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
stop    hat_and_scarf 0.4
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
EOF
}

while read -r verb args; do
    [[ -z "$verb" || "$verb" == "#"* ]] && continue
    t0=$SECONDS
    if [[ "$verb" == at ]]; then at "$args"; else eval "$verb $args"; fi
    ((SECONDS - t0 > 4)) && echo "   ($((SECONDS - t0)) s: $verb $args)"
done < <(route)

alive
echo "playthrough: $((SECONDS - started)) s, screenshots in $out"
