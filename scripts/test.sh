#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the normal build, then the
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer. Ends with
# a table of each phase's wall and CPU time (CPU: every process the phase
# started) and the size of each suite, so every log shows where the time went,
# on success or failure.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
TIMES=$(mktemp)

rows=()
# Sets CPU to the user+sys seconds of every finished child so far. `times`
# must run in this shell, not in a subshell, to see them.
children_cpu() {
    times >"$TIMES"
    CPU=$(awk 'NR == 2 { s = 0
        for (i = 1; i <= NF; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
        printf "%.1f", s }' "$TIMES")
}
# phase NAME COMMAND...: runs the command (a function or a program) and
# records its times.
phase() {
    local name=$1 start end cpu0 cpu1 status=0
    shift
    start=$(date +%s.%N)
    children_cpu
    cpu0=$CPU
    "$@" || status=$?
    end=$(date +%s.%N)
    children_cpu
    cpu1=$CPU
    rows+=("$(awk -v n="$name" -v s="$start" -v e="$end" -v c0="$cpu0" -v c1="$cpu1" -v st="$status" \
        'BEGIN { printf "%-16s %8.0f %8.0f%s", n, e - s, c1 - c0, (st ? "  FAILED" : "") }')")
    return "$status"
}
finish() {
    echo
    echo "phase              wall s    CPU s   ($JOBS cores)"
    printf '%s\n' "${rows[@]}"
    local dir
    for dir in build build-asan; do
        if [ -f "$dir/ctest.log" ]; then printf '%-11s %s\n' "$dir:" "$(grep -E 'tests passed|tests failed' "$dir/ctest.log" | tail -n1)"; fi
    done
    rm -f "$TIMES"
}
trap finish EXIT

# suite DIR JOBS CTEST-ARGS...: the tests of one build folder, logged to DIR/ctest.log.
suite() {
    local dir=$1 jobs=$2
    shift 2
    (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600 "$@" 2>&1 | tee ctest.log; exit "${PIPESTATUS[0]}")
}
# One more test than cores: the end-to-end tests, side by side on displays
# of their own, mostly wait on the game's window.
normal_suite() {
    suite build $((JOBS + 1))
}
. scripts/sanitizer-env.bash
sanitizer_suite() {
    with_sanitizer_env suite build-asan "$JOBS" -LE e2e
}

rm -f build/ctest.log build-asan/ctest.log
phase setup bash scripts/setup.sh
phase configure env KORUM_BUILD_STEP=configure bash scripts/build.sh build
phase build env KORUM_BUILD_STEP=build bash scripts/build.sh build
phase tests normal_suite

if [ "${KORUM_SKIP_SANITIZE:-0}" != 1 ]; then
    phase "sanitizer build" bash scripts/build.sh build-asan -DKORUM_SANITIZE=ON
    phase "sanitizer tests" sanitizer_suite
fi
