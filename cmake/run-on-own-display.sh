#!/bin/sh
# Runs a test program on an X server of its own. The server picks a free
# display number itself (-displayfd), so tests started at the same time, from
# one suite or from several, never end up on one display and never see each
# other's windows or window manager.
# usage: run-on-own-display.sh WIDTHxHEIGHTxDEPTH program [args...]
set -u
screen=$1
shift
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; exit 1' INT TERM
tries=0
while [ ! -s "$number_file" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "run-on-own-display: Xvfb did not start" >&2
        kill "$server" 2>/dev/null
        rm -f "$number_file"
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done
DISPLAY=:$(tr -d '[:space:]' <"$number_file")
export DISPLAY
rm -f "$number_file"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
