#!/usr/bin/env bash
# The real executable starts headless, opens its audio device with reverb,
# runs its loop, and quits with status 0 on SIGTERM; without an audio device
# start-up stops with "failed to init audio device".
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
LOG=$WORK/run.log

SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null "$EXE" >"$LOG" 2>&1 &
pid=$!
wait_for_line "$LOG" "Using EAX Reverb" 30 || fail "no reverb line"
grep -q "^Default OpenAL device: " "$LOG" || fail "no OpenAL device line"
# The title's files load over the first frames: the loop is running.
wait_for_line "$LOG" "^Gameplay load done$" 60 || fail "the main loop did not get to load the title"
kill -0 $pid 2>/dev/null || fail "the program stopped on its own"
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"

# The wave driver without an output file cannot open a device.
LOG=$WORK/noaudio.log
cat >"$WORK/alsoft.conf" <<'CONF'
[general]
drivers=wave
[wave]
file=
CONF
ALSOFT_CONF=$WORK/alsoft.conf ALSOFT_DRIVERS=wave SDL_VIDEO_DRIVER=offscreen timeout 60 "$EXE" >"$LOG" 2>&1
status=$?
[ $status -eq 1 ] || fail "without an audio device: exit status $status (want 1)"
grep -q "failed to init audio device" "$LOG" || fail "no 'failed to init audio device' report"
grep -q "Failed to create OpenAL device" "$LOG" || fail "no device failure line"
echo "startup: ok"
