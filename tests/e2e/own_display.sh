#!/usr/bin/env bash
# The X server of on_own_display keeps its state when its last client
# leaves: a name one client gives the root window is there for the next.
# A server that resets then also drops clients that connect during the
# reset, the program's own connection among them, now and then.
#
# $1 is the game executable (unused: no program of the game's runs here).
set -uo pipefail

. "$(dirname "$0")/lib.bash"
if [[ "${1:-}" != --under-x ]]; then
    on_own_display bash "$0" --under-x "$@"
    exit
fi

root=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n1)
[[ -n "$root" ]] || fail "no root window"
xdotool set_window --name korum-own-display "$root" || fail "could not name the root window"
# Each xdotool is a client of its own: the one that named the window has left.
for client in 1 2 3; do
    name=$(xdotool getwindowname "$root" 2>/dev/null)
    [[ "$name" == korum-own-display ]] || fail "client $client: the root window's name is '$name': the server reset when its last client left"
done
echo "own_display: the server kept its state across its clients"
