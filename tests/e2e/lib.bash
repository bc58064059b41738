# Helpers for the end-to-end scripts (sourced, not run by ctest on its own).

# wait_for_line FILE PATTERN SECONDS: true once FILE holds a line matching PATTERN.
wait_for_line() {
    local file=$1 pattern=$2 seconds=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        grep -q -- "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "${LOG:-}" ] && [ -f "$LOG" ] && { echo "--- program output ---" >&2; cat "$LOG" >&2; }
    exit 1
}
