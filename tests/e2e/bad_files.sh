#!/usr/bin/env bash
# Files the game cannot use end it cleanly, headless: a truncated file, a file
# with the wrong magic, a missing file and a damaged disc layout each print an
# error naming the file (and, for the layout, the line and column) and exit
# with status 1 and no crash signal; the OpenAL device is closed on the way
# out, as it is after SIGTERM.
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"

private_copy "$EXE" shaders assets data
GAME=$COPY
DATA=$WORK/data

# run WHAT EXPECTED...: runs the game to its end; it must exit with status 1
# and print every expected text on an [ERROR] line.
run_bad() {
    local what=$1 status expected
    shift
    SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null timeout 60 "$GAME" >"$LOG" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "$what: exit status $status (want 1)"
    ! grep -q "terminate called" "$LOG" || fail "$what: ended through std::terminate"
    ! grep -q "alc_cleanup" "$LOG" || fail "$what: the audio device was left open"
    for expected in "$@"; do
        grep "^\[ERROR\] " "$LOG" | grep -qF -- "$expected" || fail "$what: no error line with: $expected"
    done
}

cp "$DATA/font.tim" "$WORK/font.tim.good"
head -c 100 "$WORK/font.tim.good" >"$DATA/font.tim"
run_bad "truncated texture" "font.tim" "truncated"

cp "$WORK/font.tim.good" "$DATA/font.tim"
printf 'XXXX' | dd of="$DATA/font.tim" bs=1 seek=0 conv=notrunc status=none
run_bad "wrong magic" "font.tim"

rm "$DATA/font.tim"
run_bad "missing file" "font.tim"
cp "$WORK/font.tim.good" "$DATA/font.tim"

cp "$WORK/assets/cdlayout.json" "$WORK/cdlayout.json.good"
printf '{\n  "font.tim": \n' >"$WORK/assets/cdlayout.json"
run_bad "damaged disc layout" "cdlayout.json" "line 3, column 1"
cp "$WORK/cdlayout.json.good" "$WORK/assets/cdlayout.json"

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
