# Helpers for the end-to-end scripts (sourced, not run by ctest on its own).

# wait_for_line FILE PATTERN SECONDS: true once FILE holds a line matching PATTERN.
wait_for_line() {
    local file=$1 pattern=$2 seconds=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        grep -q -- "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# on_own_display COMMAND...: runs the command on an X server of its own
# (Xvfb, a 1280x1024 screen of 24 bits) and stops the server after it;
# returns the command's status. Every X server the project's scripts start
# is started here. The server picks a free display number itself
# (-displayfd), which holds when other scripts start theirs at the same
# moment (xvfb-run -a does not: two of them can pick the same number).
# -noreset: by default the server resets whenever its last client leaves,
# and drops a client that connects during the reset before answering it, so
# the program's own connection fails ("No available video device") when it
# comes just as one of the many short xdotool clients that poll for its
# window goes.
on_own_display() {
    local dir server display="" status i
    dir=$(mktemp -d)
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/server.log" 2>&1 &
    server=$!
    for ((i = 0; i < 300; i++)); do
        display=$(head -n1 "$dir/display")
        [[ -n "$display" ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z "$display" ]]; then
        echo "FAIL: no X server of its own: $(cat "$dir/server.log")" >&2
        kill "$server" 2>/dev/null || true
        rm -rf "$dir"
        return 1
    fi
    status=0
    DISPLAY=:$display "$@" || status=$?
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$dir"
    return "$status"
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "${LOG:-}" ] && [ -f "$LOG" ] && { echo "--- program output ---" >&2; cat "$LOG" >&2; }
    exit 1
}

# private_copy PROGRAM DIR...: copies the program and the named folders beside
# it (shaders, assets, the game data) into a fresh folder $WORK, so a run reads and writes its
# files nowhere shared; sets LOG, and on exit kills $pid and removes $WORK.
private_copy() {
    local program=$1 dir
    shift
    WORK=$(mktemp -d)
    LOG=$WORK/run.log
    pid=""
    trap 'if [[ -n "$pid" ]]; then kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; fi; rm -rf "$WORK"' EXIT
    cp "$program" "$WORK/"
    for dir in "$@"; do cp -r "$(dirname "$program")/$dir" "$WORK/"; done
    COPY=$WORK/$(basename "$program")
}

# wait_for_window TITLE SECONDS: sets $win to the X window whose name matches
# TITLE (a regular expression); fails when $pid ends first or time runs out.
wait_for_window() {
    local title=$1 seconds=$2 i
    win=""
    for ((i = 0; i < seconds * 10; i++)); do
        win=$(xdotool search --name "$title" 2>/dev/null | head -n1 || true)
        [[ -n "$win" ]] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program stopped on its own before its window '$title' appeared"
        sleep 0.1
    done
    fail "no window titled '$title'"
}

# same_picture A B: true when the two image files hold the same pixels.
same_picture() {
    local ae
    ae=$(compare -metric AE "$1" "$2" null: 2>&1)
    [[ "${ae%% *}" == 0 ]]
}

# capture_until WINDOW FILE SECONDS CHECK...: screenshots the X window into FILE
# until the command CHECK... (given FILE as its last argument) succeeds; fails
# when SECONDS pass first (on the clock: a loaded machine takes longer over
# each screenshot). The check runs in a subshell, so a `fail` inside it only
# means "not yet".
capture_until() {
    local window=$1 file=$2 deadline=$((SECONDS + $3))
    shift 3
    while ((SECONDS < deadline)); do
        if import -window "$window" "$file" 2>/dev/null && ("$@" "$file") >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    fail "$(basename "$file"): the window never showed what was awaited ($*)"
}

# capture_steady WINDOW FILE SECONDS: screenshots the X window into FILE until
# two captures in a row hold the same pixels (the picture has settled); fails
# when SECONDS pass first.
capture_steady() {
    local window=$1 file=$2 deadline=$(($3 + SECONDS))
    rm -f "$file" "$file.before.png"
    while ((SECONDS < deadline)); do
        [[ -f "$file" ]] && mv -f "$file" "$file.before.png"
        if import -window "$window" "$file" 2>/dev/null && [[ -f "$file.before.png" ]] &&
            same_picture "$file.before.png" "$file"; then
            rm -f "$file.before.png"
            return 0
        fi
        sleep 0.2
    done
    fail "$(basename "$file"): the window's picture never settled"
}

# press KEY: the key held across a few game steps into the window $win, as a
# hand would (a press and release in one step is no press, and a loaded
# machine makes steps long).
press() {
    xdotool windowfocus --sync "$win"
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
}

# hold SECONDS KEY...: the keys down together in the window $win for a while.
hold() {
    local seconds=$1
    shift
    xdotool windowfocus --sync "$win"
    xdotool keydown "$@"
    sleep "$seconds"
    xdotool keyup "$@"
}

# ---- Pictures ----------------------------------------------------------------
# A screen is judged on what only it shows: crops of the window's picture
# (WxH+X+Y in the 480x360 picture the window is averaged down to; ~N lets a
# crop's content sit N pixels to either side, for a picture that scrolls),
# of which at most FRACTION may differ from the reference's by more than
# the GPU emulation under llvmpipe varies. korum_picture_check grabs the
# window in one process until it shows the reference (a notice types
# itself out, a camera comes to rest) or time runs out. The scripts set
# $win, $out (where the grabs are kept) and $reference (the folder of the
# reference pictures).
picture_check=${KORUM_BINARY_DIR:-}/bin/korum_picture_check
kWhole=480x360+0+0
# The last picture kept: in an update of the references, the next one must
# differ from it.
last_picture=""

# updating NAME: true when this run rewrites the reference picture NAME:
# KORUM_UPDATE_REFERENCE=1 rewrites them all, KORUM_UPDATE_REFERENCE=A,B
# those named (without their numbers) and checks the others.
updating() {
    [[ "${KORUM_UPDATE_REFERENCE:-}" == 1 || ",${KORUM_UPDATE_REFERENCE:-}," == *",${1#[0-9][0-9]_},"* ]]
}

# look NAME REFERENCE SECONDS FRACTION CROP...: 0 once the window shows the
# reference picture REFERENCE on the crops within SECONDS (kept as NAME in
# $out), 1 when it does not; reports the counts.
# When the run rewrites REFERENCE, it instead waits for the first crop to
# come to rest on something other than the last picture kept and keeps that
# as the reference; 2 when it never comes to rest, taken as it is after
# $rest_seconds (10 unless set: a picture that keeps moving sets 1).
look() {
    local name=$1 ref=$reference/$2.png seconds=$3 fraction=$4 result status
    updating "$2"
    local update=$?
    shift 4
    if ((update == 0)); then
        "$picture_check" settle "$win" "$out/$name.png" "${rest_seconds:-10}" "$1" $last_picture
        status=$?
        ((status != 2)) || echo "$name: the picture never came to rest; taken as it was"
        [[ -f "$out/$name.png" ]] || return 1
        mkdir -p "$reference"
        cp "$out/$name.png" "$ref"
        last_picture=$out/$name.png
        return "$status"
    fi
    [[ -f "$ref" ]] || fail "no reference picture $ref"
    result=$("$picture_check" watch "$win" "$ref" "$out/$name.png" "$seconds" "$fraction" "$@")
    status=$?
    echo "$name: $result"
    last_picture=$out/$name.png
    return "$status"
}

# cross_check LIST: every check of the LIST (lines "NAME REFERENCE FRACTION
# CROP...") must reject every other one's reference picture and a black
# one: a check that accepts another screen proves nothing. Fails the script
# otherwise; the margins are kept beside the LIST.
cross_check() {
    "$picture_check" cross "$1" >"${1%.*}.log" 2>&1 ||
        { cat "${1%.*}.log" >&2; echo "FAIL: a check accepts another screen's picture (see above)" >&2; exit 1; }
    echo "every check rejects the other screens' pictures and a black one (margins in ${1%.*}.log)"
}
