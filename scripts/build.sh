#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1); further
# arguments go to the configure step. KORUM_BUILD_STEP=configure or =build runs
# only that step (scripts/test.sh times them apart).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
shift || true
STEP=${KORUM_BUILD_STEP:-all}
if [ "$STEP" != build ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${KORUM_BUILD_TYPE:-RelWithDebInfo} "$@"
fi
if [ "$STEP" != configure ]; then
    cmake --build "$BUILD_DIR"
fi
