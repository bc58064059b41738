#!/usr/bin/env bash
# Under a real X server the program's window carries the game's title.
set -uo pipefail
EXE=$1
. "$(dirname "$0")/lib.bash"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
LOG=$WORK/run.log

cat >"$WORK/inner.sh" <<INNER
#!/usr/bin/env bash
. "$(dirname "$0")/lib.bash"
LOG=$LOG
ALSOFT_DRIVERS=null "$EXE" >"$LOG" 2>&1 &
pid=\$!
wait_for_line "$LOG" "Using EAX Reverb" 30 || fail "no reverb line"
for i in \$(seq 1 100); do
    xdotool search --name "^Korum Velsa PS\$" >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --name "^Korum Velsa PS\$" >/dev/null || fail "no window titled 'Korum Velsa PS'"
kill -TERM \$pid
wait \$pid
status=\$?
[ \$status -eq 0 ] || fail "exit status \$status after SIGTERM"
INNER
on_own_display bash "$WORK/inner.sh" || fail "window run failed"
echo "window_title: ok"
