#!/usr/bin/env bash
# Random play in the real window: the built game under Xvfb (its own folder,
# the null audio driver), keys of the default bindings typed into it with
# xdotool for a while, weighted toward walking and Cross, with Start, Select
# and the debug menu's chord mixed in. Fails when the game stops on its own;
# prints what it typed last, the game's last lines and its peak memory.
#   bash scripts/window-soak.sh [seconds] [seed]      (after scripts/build.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
SEED=${2:-1}
EXE=$PWD/build/bin/korum_velsa
[ -x "$EXE" ] || { echo "build first: bash scripts/build.sh"; exit 1; }

. tests/e2e/lib.bash
if [[ "${3:-}" != --under-x ]]; then
    on_own_display bash "$PWD/scripts/window-soak.sh" "$SECONDS_TO_RUN" "$SEED" --under-x
    exit
fi
private_copy "$EXE" shaders assets data
env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$COPY" >"$LOG" 2>&1 &
pid=$!
wait_for_window "^Korum Velsa PS$" 60
RANDOM=$SEED

# Keys of the default keyboard bindings.
walk=(w a s d)
arrows=(Up Down Left Right)
typed=()
hold_keys() {  # hold_keys SECONDS KEY...
    local t=$1
    shift
    xdotool keydown "$@" 2>/dev/null
    sleep "$t"
    xdotool keyup "$@" 2>/dev/null
    typed+=("$* ${t}s")
    ((${#typed[@]} > 20)) && typed=("${typed[@]:1}")
}

peak=0
end=$((SECONDS + SECONDS_TO_RUN))
while ((SECONDS < end)); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool windowfocus "$win" 2>/dev/null
    roll=$((RANDOM % 100))
    if ((roll < 40)); then hold_keys "0.$((RANDOM % 9 + 1))" "${walk[RANDOM % 4]}"
    elif ((roll < 48)); then hold_keys "0.$((RANDOM % 9 + 1))" "${walk[RANDOM % 4]}" Shift_L
    elif ((roll < 68)); then hold_keys 0.1 z
    elif ((roll < 75)); then hold_keys 0.1 x
    elif ((roll < 82)); then hold_keys 0.1 "${arrows[RANDOM % 4]}"
    elif ((roll < 86)); then hold_keys 0.1 c
    elif ((roll < 89)); then hold_keys 0.1 Return
    elif ((roll < 91)); then hold_keys 0.1 p
    elif ((roll < 93)); then
        # The debug menu's chord: L2 and Square held, then Triangle.
        xdotool keydown y Shift_L 2>/dev/null
        hold_keys 0.15 x
        xdotool keyup y Shift_L 2>/dev/null
    else sleep 0.5
    fi
    rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null || echo 0)
    ((rss > peak)) && peak=$rss
done

alive=yes
kill -0 "$pid" 2>/dev/null || alive=no
echo "window soak: ${SECONDS_TO_RUN}s, seed $SEED, game alive at the end: $alive, peak resident $((peak / 1024)) MiB"
echo "levels loaded:"; grep -o "Loading level: [^ ]*" "$LOG" | sort | uniq -c
echo "last keys:"; printf '  %s\n' "${typed[@]}"
echo "last lines of the game:"; tail -n 15 "$LOG" | sed 's/^/  /'
[[ $alive == yes ]] || { echo "FAIL: the game stopped on its own"; exit 1; }
