#!/usr/bin/env bash
# Files the game cannot use end it cleanly, headless: a truncated file, a file
# with the wrong magic, a missing file, a damaged disc layout, a number too
# large in it, a folder where it or a data file should be, and a shader that
# does not compile each print an error naming the file (and the place in it,
# or the compiler's log) and exit with status 1 and no crash signal; shaders
# that do not link print the linker's log and exit with status 1 the same way;
# the OpenAL device is closed on the way out, as it is after SIGTERM.
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"

private_copy "$EXE" shaders assets data
GAME=$COPY
DATA=$WORK/data

# run WHAT EXPECTED...: runs the game to its end; it must exit with status 1
# and print every expected text on a line that starts with LINE_START (an
# [ERROR] line unless the caller sets it).
run_bad() {
    local what=$1 status expected start=${LINE_START:-"[ERROR] "}
    shift
    SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null timeout 60 "$GAME" >"$LOG" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$what: exit status $status (want 1)"
    ! grep -q "terminate called" "$LOG" || fail "$what: ended through std::terminate"
    ! grep -q "alc_cleanup" "$LOG" || fail "$what: the audio device was left open"
    for expected in "$@"; do
        awk -v s="$start" 'index($0, s) == 1' "$LOG" | grep -qF -- "$expected" ||
            fail "$what: no line starting with \"$start\" with: $expected"
    done
}

# Every case damages one file of a fresh copy, runs the game and puts the
# copy back.
keep() { cp -r "$1" "$WORK/good"; }
restore() { rm -rf "$1"; cp -r "$WORK/good" "$1"; rm -rf "$WORK/good"; }
# bad_case WHAT FILE DAMAGE EXPECTED...: DAMAGE is a command run with $file
# set, the file's good copy at $WORK/good.
bad_case() {
    local what=$1 file=$2 damage=$3
    shift 3
    keep "$file"
    eval "$damage"
    run_bad "$what" "$@"
    restore "$file"
}

bad_case "truncated texture" "$DATA/font.tim" 'head -c 100 "$WORK/good" >"$file"' "font.tim" "truncated"
bad_case "wrong magic" "$DATA/font.tim" "printf XXXX | dd of=\"\$file\" bs=1 seek=0 conv=notrunc status=none" "font.tim"
bad_case "missing file" "$DATA/font.tim" 'rm "$file"' "font.tim"
bad_case "a folder for a data file" "$DATA/font.tim" 'rm "$file"; mkdir "$file"' "Failed to open file font.tim -> "
bad_case "damaged disc layout" "$WORK/assets/cdlayout.json" "printf '{\\n  \"font.tim\": \\n' >\"\$file\"" \
    "cdlayout.json" "line 3, column 1"
bad_case "number too large in the layout" "$WORK/assets/cdlayout.json" \
    "sed -i '0,/{/s//{\"size\": 1e999, /' \"\$file\"" "assets/cdlayout.json" "number overflow"
bad_case "a folder for the layout" "$WORK/assets/cdlayout.json" 'rm "$file"; mkdir "$file"' "assets/cdlayout.json"
bad_case "shader that does not compile" "$WORK/shaders/crt.frag" 'echo "void main() { not glsl }" >"$file"' \
    'Failed to compile shader "shaders/crt.frag": '
bad_case "shader cut in half" "$WORK/shaders/psx.frag" 'head -c $(($(wc -c <"$WORK/good") / 2)) "$WORK/good" >"$file"' \
    'Failed to compile shader "shaders/psx.frag": '
bad_case "empty shader" "$WORK/shaders/postfx.frag" ': >"$file"' 'Failed to compile shader "shaders/postfx.frag": '
LINE_START="Shader linking failed: " bad_case "shader without main" "$WORK/shaders/postfx.frag" \
    'echo "float unused() { return 1.0; }" >"$file"' "Shader linking failed: "

# A good run ends on SIGTERM with status 0 and the device closed.
SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null "$GAME" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "Gameplay load done" 60 || fail "good data: the title never loaded"
kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ $status -eq 0 ] || fail "good data: exit status $status after SIGTERM"
! grep -q "alc_cleanup" "$LOG" || fail "good data: the audio device was left open"
echo "bad_files: ok"
