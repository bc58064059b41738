# The environment the sanitizer suite's tests run in, for scripts/test.sh and
# scripts/ci-stress.sh (sourced, not run). Each test process checks for leaks
# at its exit; other people's libraries' leaks that are let pass are listed
# in tests/lsan.supp.

# Resolved as the file is sourced: the callers change folder before they run.
korum_lsan_suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/lsan.supp

# with_sanitizer_env COMMAND...: runs the command (a function or a program)
# in that environment.
with_sanitizer_env() {
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$korum_lsan_suppressions" \
        UBSAN_OPTIONS=print_stacktrace=1 "$@"
}
