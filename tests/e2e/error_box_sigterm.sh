#!/usr/bin/env bash
# Under a real X server a fatal error is shown in a box titled "Error" over
# the game's window (here a shader that does not compile); SIGTERM while the
# box waits for its OK closes it and ends the program with status 1.
set -uo pipefail

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    on_own_display bash "$0" --under-x "$@"
    exit
fi
EXE=$2

private_copy "$EXE" shaders assets data
echo "void main() { not glsl }" >"$WORK/shaders/crt.frag"
ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
# The box is a bare X window (xdotool's search passes it over): found in the
# window tree by its title.
for ((i = 0; i < 300; i++)); do
    xwininfo -root -tree 2>/dev/null | grep -q '^ *0x[0-9a-f]* "Error": ' && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its error box appeared"
    sleep 0.1
done
xwininfo -root -tree | grep -q '^ *0x[0-9a-f]* "Error": ' || fail "no window titled 'Error'"
grep -q '^\[ERROR\] Failed to compile shader "shaders/crt.frag": ' "$LOG" || fail "no error line naming the shader"
kill -TERM "$pid"
for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after SIGTERM with the box open"
wait "$pid"
status=$?
pid=""
[ $status -eq 1 ] || fail "exit status $status after SIGTERM (want 1)"
echo "error_box_sigterm: ok"
