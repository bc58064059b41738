#!/usr/bin/env bash
# The emulated GPU's frame on a real X display: a fixed test frame
# (tests/apps/GpuTestFrame.cpp) is shown letterboxed through the CRT shader,
# then, after F7, through the post-process shader. Both windows are captured
# to PNG (kept in the build folder) and checked pixel by pixel: black bars
# left and right of a 0.91-aspect picture, and the test frame's colours where
# the picture puts them.
#
# $1 is the game executable (unused: the test frame has a program of its own).
set -euo pipefail

binary_dir=${KORUM_BINARY_DIR:?KORUM_BINARY_DIR is not set}
app=$binary_dir/bin/korum_gpu_test_frame
out=$binary_dir/e2e/gpu_present

source "$(dirname "$0")/lib.bash"
if [ "${1:-}" != --on-display ]; then
    mkdir -p "$out"
    rm -f "$out"/*.png "$out"/*.rgb
    on_own_display bash "$0" --on-display
    exit
fi

LOG=$out/app.log

# "r g b" of one pixel of a 960-pixel-wide capture (read from a raw copy
# made once).
pixel() {
    local raw=$1.rgb
    [ -f "$raw" ] || convert "$1" -depth 8 "rgb:$raw"
    od -An -tu1 -j $((($3 * 960 + $2) * 3)) -N3 "$raw" | xargs
}

expect_pixel() {  # file x y "r g b"
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$(basename "$1") at $2,$3: expected $4, got $got"
}

# A channel that clearly dominates the other two: red, green or blue.
expect_hue() {  # file x y red|green|blue
    local r g b
    read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    case $4 in
    red) [ "$r" -gt 150 ] && [ "$g" -lt 70 ] && [ "$b" -lt 70 ] ;;
    green) [ "$g" -gt 150 ] && [ "$r" -lt 70 ] && [ "$b" -lt 70 ] ;;
    blue) [ "$b" -gt 150 ] && [ "$r" -lt 70 ] && [ "$g" -lt 70 ] ;;
    grey) [ "$r" -gt 100 ] && [ "$g" -gt 100 ] && [ "$b" -gt 100 ] ;;
    esac || fail "$(basename "$1") at $2,$3: expected $4, got $r $g $b"
}

# The letterbox of a 960x720 window: the 320-pixel-wide picture shown as
# 291.2 console pixels, 3 window pixels per console pixel: 873.6 wide from
# x 43.2, the full height.
check_letterbox() {  # file
    for y in 0 360 719; do
        expect_pixel "$1" 0 "$y" "0 0 0"
        expect_pixel "$1" 42 "$y" "0 0 0"
        expect_pixel "$1" 916 "$y" "0 0 0"
        expect_pixel "$1" 959 "$y" "0 0 0"
    done
    # Console (x, y) lands at window (43.2 + 2.73 x, 3 y).
    expect_hue "$1" 480 30 grey   # background above the bars
    expect_hue "$1" 480 690 grey  # and below them
    expect_hue "$1" 44 360 red    # the picture starts right after the bar
    expect_hue "$1" 188 450 red
    expect_hue "$1" 480 450 green
    expect_hue "$1" 772 450 blue
    expect_hue "$1" 914 360 blue  # and ends right before the other one
}

# On the X display, with an audio device that needs no sound card.
env -u SDL_VIDEO_DRIVER ALSOFT_DRIVERS=null "$app" >"$LOG" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wait_for_window "GPU test frame" 30
window=$win
# The test frame, once drawn, puts green in the middle of the picture.
green_in_middle() {
    rm -f "$1.rgb"
    expect_hue "$1" 480 450 green
}
capture_until "$window" "$out/crt.png" 30 green_in_middle
rm -f "$out/crt.png.rgb"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$geometry" = 960x720 ] || fail "window is $geometry, not 960x720"

# The key must stay down across a step for the press to be seen.
xdotool windowfocus --sync "$window"
xdotool keydown F7
sleep 0.3
xdotool keyup F7
# The other shader's picture differs from the first capture.
differs_from_crt() {
    ! same_picture "$out/crt.png" "$1"
}
capture_until "$window" "$out/postfx.png" 30 differs_from_crt

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "the test frame program exited with status $status"

check_letterbox "$out/crt.png"
check_letterbox "$out/postfx.png"

# The post-process path shows the console's colours unchanged: 5-bit values
# expanded to 8 bits.
expect_pixel "$out/postfx.png" 43 360 "255 0 0"
expect_pixel "$out/postfx.png" 480 450 "0 255 0"
expect_pixel "$out/postfx.png" 915 360 "0 0 255"
expect_pixel "$out/postfx.png" 480 30 "197 197 197"
# The CRT path does not: its aperture grille tints the grey background.
[ "$(pixel "$out/crt.png" 480 30)" != "197 197 197" ] || fail "the CRT capture shows no CRT effect"
changed=$(compare -metric AE "$out/crt.png" "$out/postfx.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "F7 did not switch the presentation shader"

echo "captures in $out"
