#!/usr/bin/env bash
# A long seeded soak of the real game, headless: random pad input for many
# frames per seed across every level (see tests/game/GameSoakTest.cpp).
#   bash scripts/soak.sh [frames-per-seed] [seeds] [first-seed]
# Builds first; prints each seed's summary (frames, states, levels, peak
# memory) and, on a failure, the seed, frame and last inputs that replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
FRAMES=${1:-100000}
SEEDS=${2:-1}
FIRST=${3:-1}
bash scripts/build.sh build >/dev/null
cd build/tests
status=0
for ((seed = FIRST; seed < FIRST + SEEDS; seed++)); do
    SDL_VIDEO_DRIVER=offscreen ALSOFT_DRIVERS=null \
    KORUM_SOAK_FRAMES=$FRAMES KORUM_SOAK_SEEDS=1 KORUM_SOAK_FIRST_SEED=$seed \
        /usr/bin/time -f "wall %e s, peak resident %M KiB" \
        ../bin/korum_game_tests --gtest_filter='Seeds/GameSoak.*' > soak-$seed.log 2>&1 || status=1
    grep -E "soak seed|Failure|soft lock|exception|memory kept|replay|last inputs|^  frame|FAILED|wall" soak-$seed.log
done
exit $status
