#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the normal build, then the
# pure tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=$(nproc)

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j"$JOBS" --timeout 600)

if [ "${KORUM_SKIP_SANITIZE:-0}" != 1 ]; then
    bash scripts/build.sh build-asan -DKORUM_SANITIZE=ON -DKORUM_BUILD_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$JOBS" --timeout 600 -LE e2e)
fi
