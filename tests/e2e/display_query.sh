#!/usr/bin/env bash
# A display query that fails at start-up ends the program with its message and
# exit status 1, before any window, GL call or audio device: it must not go on
# half-built into the game. The failure is made by a preloaded library that
# stands in for SDL's two display queries.
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"
PRELOAD=${KORUM_BINARY_DIR:?KORUM_BINARY_DIR is not set}/tests/preload/libkorum_display_query_failure.so
[ -f "$PRELOAD" ] || fail "missing $PRELOAD"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

for which in primary:SDL_GetPrimaryDisplay mode:SDL_GetDesktopDisplayMode; do
    LOG=$WORK/${which%%:*}.log
    KORUM_FAIL_DISPLAY_QUERY=${which%%:*} LD_PRELOAD=$PRELOAD SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null \
        timeout 60 "$EXE" >"$LOG" 2>&1
    status=$?
    [ $status -eq 1 ] || fail "${which#*:} failing: exit status $status, not 1"
    grep -q "${which#*:} failed: no display" "$LOG" || fail "${which#*:} failing: no message"
    ! grep -q "OpenAL" "$LOG" || fail "${which#*:} failing: start-up went on to the audio"
done

# The stand-in answers as SDL does when told nothing: the program starts.
LOG=$WORK/normal.log
LD_PRELOAD=$PRELOAD SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null "$EXE" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "Using EAX Reverb" 30 || { kill $pid 2>/dev/null; fail "no start-up through the stand-in"; }
kill -TERM $pid
wait $pid || fail "exit status $? after SIGTERM"
echo "display_query: ok"
