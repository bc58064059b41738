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
