#!/usr/bin/env bash
# Runs the parts of CI that have failed on one machine and passed on another
# again and again, and counts each kind of failure. Run by hand after
# scripts/build.sh has built build/ (and build-asan/ for the sanitizer part):
#
#   bash scripts/ci-stress.sh [rounds] [sanitizer runs] [heap shifts] [connections]
#
# 1. rounds (default 10): every script of tests/e2e but the playthrough,
#    all started at once on two cores (KORUM_STRESS_CPUS, default the first
#    two this process may use), each under the ctest time-out.
# 2. sanitizer runs (default 3): the sanitizer suite as scripts/test.sh runs
#    it, each from an empty Testing/ folder (no cost data: the first run's
#    order), on every core this process may use.
# 3. heap shifts (default 0): the house's level picture test of the
#    sanitizer build, each run with a cold GL shader cache and its main
#    thread's heap moved on by 0, 1, ... blocks of 48 bytes before the test
#    starts, so that a thread-local block the GL driver allocates during the
#    test falls once on each place of the allocator's pages. 256 covers
#    them all.
# 4. connections (default 0): four X clients at once, each connecting this
#    many times to one X server of tests/e2e/lib.bash's on_own_display, on
#    the two cores of the rounds; each failed connection counts.
#
# KORUM_STRESS_LOAD=N adds N busy processes on those two cores while the
# rounds and the connections run: a loaded machine is slower to answer.
#
# KORUM_BUILD_DIR and KORUM_ASAN_DIR choose other build folders. The e2e
# scripts write into a staged copy of the build's programs, so that two
# stress runs on other cores do not share a folder. Failed runs' logs are
# kept in the folder printed at the start.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ROUNDS=${1:-10}
SANITIZER_RUNS=${2:-3}
SHIFTS=${3:-0}
CONNECTIONS=${4:-0}
LOAD=${KORUM_STRESS_LOAD:-0}
BUILD=$(realpath "${KORUM_BUILD_DIR:-build}")
ASAN=$(realpath -m "${KORUM_ASAN_DIR:-build-asan}")
CPUS=${KORUM_STRESS_CPUS:-$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -n2 | paste -sd,)}
KEEP=$(mktemp -d /tmp/ci-stress.XXXXXX)
echo "logs of failures: $KEEP"

. scripts/sanitizer-env.bash

declare -A count=()
# tally KEY [N]: counts N (1 unless given) more of KEY.
tally() { count[$1]=$((${count[$1]:-0} + ${2:-1})); }

# kind LOG: the kind of failure a log shows.
kind() {
    if grep -qE 'No available video device|open display|no X server of its own' "$1"; then echo "X display lost"
    elif grep -q 'LeakSanitizer has encountered a fatal error' "$1"; then echo "leak checker's own crash"
    elif grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$1"; then echo "leak"
    elif grep -qE 'ERROR: AddressSanitizer|runtime error:' "$1"; then echo "sanitizer finding"
    elif grep -qE 'timed out|\*\*\*Timeout' "$1"; then echo "time-out"
    else echo "other failure"
    fi
}

# with_load COMMAND...: runs the command beside $LOAD busy processes on $CPUS.
with_load() {
    local busy=() i status=0
    for ((i = 0; i < LOAD; i++)); do
        taskset -c "$CPUS" bash -c 'while :; do :; done' &
        busy+=($!)
    done
    "$@" || status=$?
    ((${#busy[@]} == 0)) || { kill "${busy[@]}"; wait "${busy[@]}" 2>/dev/null; }
    return "$status"
}

# ---- 1. The end-to-end scripts side by side on two cores ---------------------
e2e_rounds() {
    local stage round script name log pids=() names=() i status failure
    [[ -x "$BUILD/bin/korum_velsa" ]] || { echo "build first: bash scripts/build.sh"; exit 1; }
    stage=$(mktemp -d)
    mkdir -p "$stage/bin" "$stage/tests"
    # The programs and their files, without the test binaries and benchmarks.
    find "$BUILD/bin" -mindepth 1 -maxdepth 1 ! -name 'korum_*_tests' ! -name 'bench_*' -exec cp -r {} "$stage/bin/" \;
    cp -r "$BUILD/tests/preload" "$stage/tests/"
    echo "e2e: $ROUNDS rounds on CPUs $CPUS beside $LOAD busy processes"
    for ((round = 1; round <= ROUNDS; round++)); do
        pids=() names=()
        for script in "$ROOT"/tests/e2e/*.sh; do
            name=$(basename "$script" .sh)
            [[ $name == playthrough ]] && continue
            log=$stage/$name.log
            KORUM_SOURCE_DIR=$ROOT KORUM_BINARY_DIR=$stage \
                taskset -c "$CPUS" timeout -k 10 600 bash "$script" "$stage/bin/korum_velsa" >"$log" 2>&1 &
            pids+=($!) names+=("$name")
        done
        for i in "${!pids[@]}"; do
            status=0
            wait "${pids[i]}" || status=$?
            log=$stage/${names[i]}.log
            ((status == 124)) && echo "timed out after 600 s" >>"$log"
            if ((status == 0)); then tally "e2e passed"; continue; fi
            failure=$(kind "$log")
            tally "e2e: $failure"
            cp "$log" "$KEEP/e2e-round$round-${names[i]}.log"
            echo "  round $round: ${names[i]} failed ($failure)"
        done
        echo "  round $round done"
    done
    rm -rf "$stage"
}

# ---- 2. The sanitizer suite from an empty Testing/ folder --------------------
sanitizer_runs() {
    local run log name one i failure
    [[ -d "$ASAN" ]] || { echo "build first: bash scripts/build.sh build-asan -DKORUM_SANITIZE=ON"; exit 1; }
    for ((run = 1; run <= SANITIZER_RUNS; run++)); do
        rm -rf "$ASAN/Testing"
        log=$KEEP/sanitizer-run$run.log
        # As scripts/test.sh runs it.
        (cd "$ASAN" && with_sanitizer_env ctest --output-on-failure -j"$(nproc)" --timeout 600 -LE e2e) >"$log" 2>&1
        # "  12 - Suite.Test/param (Failed)": a name may hold spaces.
        sed -n '/The following tests FAILED/,$p' "$log" | sed -nE 's/^\s+[0-9]+ - (.*) \([^)]*\)$/\1/p' >"$KEEP/failed"
        echo "  sanitizer run $run: $(grep -E 'tests passed|tests failed' "$log" | tail -n1)"
        if [[ ! -s "$KEEP/failed" ]] && grep -q '100% tests passed' "$log"; then
            tally "sanitizer suite passed"
            rm -f "$log"
        else
            tally "sanitizer suite failed"
            i=0
            while IFS= read -r name; do
                i=$((i + 1))
                one=$KEEP/sanitizer-run$run-failure$i.log
                # The test's own output, as ctest printed it after its line.
                awk -v t="$name" '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { on = index($0, ": " t " ") > 0 } on' "$log" >"$one"
                failure=$(kind "$one")
                tally "sanitizer test: $failure"
                echo "  run $run: $name failed ($failure)"
            done <"$KEEP/failed"
        fi
        rm -f "$KEEP/failed"
    done
}

# ---- 3. The level picture test with the heap shifted ----------------------------
heap_shifts() {
    local shim asan_runtime
    [[ -x "$ASAN/bin/korum_engine_tests" ]] || { echo "build first: bash scripts/build.sh build-asan -DKORUM_SANITIZE=ON"; exit 1; }
    shim=$(mktemp -d)
    cat >"$shim/shift.c" <<'C'
#include <stdlib.h>
/* Seen from outside the library, so the compiler keeps the allocations. */
void* korum_heap_shift_kept[4096];
__attribute__((constructor)) static void shift(void) {
    const char* n = getenv("KORUM_HEAP_SHIFT");
    for (int i = 0; n && i < atoi(n) && i < 4096; ++i) korum_heap_shift_kept[i] = malloc(32);
}
C
    gcc -O1 -fPIC -shared "$shim/shift.c" -o "$shim/libshift.so" || exit 1
    asan_runtime=$(ldd "$ASAN/bin/korum_engine_tests" | awk '/libasan/ { print $3 }')
    export shim asan_runtime ASAN KEEP
    echo "heap shifts: 0..$((SHIFTS - 1))"
    # shellcheck disable=SC2016
    seq 0 $((SHIFTS - 1)) | with_sanitizer_env xargs -P "$(nproc)" -I{} bash -c '
        dir=$(mktemp -d)
        (cd "$ASAN/tests" && LD_PRELOAD=$asan_runtime:$shim/libshift.so KORUM_HEAP_SHIFT={} MESA_SHADER_CACHE_DIR=$dir \
            ../bin/korum_engine_tests \
            --gtest_filter=GameLevels/LevelPicturesTest.LevelFromItsDefaultSpawnMatchesTheReferencePicture/level_korum) >"$dir/log" 2>&1
        status=$?
        if ((status != 0)); then cp "$dir/log" "$KEEP/shift{}.log"; echo "  shift {}: status $status"; fi
        rm -rf "$dir"' | tee "$shim/failed"
    tally "heap shift passed" $((SHIFTS - $(wc -l <"$shim/failed")))
    for log in "$KEEP"/shift*.log; do [[ -f "$log" ]] && tally "heap shift: $(kind "$log")"; done
    rm -rf "$shim"
}

# ---- 4. X connections -----------------------------------------------------------
connections() {
    local failed
    echo "connections: 4 clients x $CONNECTIONS on CPUs $CPUS beside $LOAD busy processes"
    # shellcheck disable=SC2016
    failed=$(taskset -c "$CPUS" bash -c '
        . "$1/tests/e2e/lib.bash"
        on_own_display bash -c '"'"'
            connect() { local i f=0; for ((i = 0; i < $1; i++)); do xdotool getdisplaygeometry >/dev/null 2>&1 || f=$((f + 1)); done; echo $f; }
            for c in 1 2 3 4; do connect "$0" & done | awk "{ s += \$1 } END { print s }"
        '"'"' "$2"' _ "$ROOT" "$CONNECTIONS")
    tally "X connection failed" "$failed"
    tally "X connection passed" $((4 * CONNECTIONS - failed))
    echo "  $failed of $((4 * CONNECTIONS)) connections failed"
}

((ROUNDS > 0)) && with_load e2e_rounds
((SANITIZER_RUNS > 0)) && sanitizer_runs
((SHIFTS > 0)) && heap_shifts
((CONNECTIONS > 0)) && with_load connections

echo
echo "outcome                                  count"
for key in "${!count[@]}"; do printf '%-40s %5d\n' "$key" "${count[$key]}"; done | sort
failures=0
for key in "${!count[@]}"; do [[ $key == *passed ]] || failures=$((failures + count[$key])); done
echo "failures: $failures (logs in $KEEP)"
((failures == 0))
