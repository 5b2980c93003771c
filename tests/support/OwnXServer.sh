#!/bin/sh
# Runs a program on an X server of its own: OwnXServer.sh <screens> <program> [args...],
# where <screens> is a comma-separated list of screen sizes, e.g. 1366x768 or 800x600,640x480.
# Exit 77 (skipped) when there is no Xvfb.
command -v Xvfb >/dev/null 2>&1 || exit 77
screens=$1
shift
dir=$(mktemp -d) || exit 1
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
n=0
layout=""
for size in $(echo "$screens" | tr ',' ' '); do
    layout="$layout -screen $n ${size}x24"
    n=$((n + 1))
done
# -displayfd picks a free display itself, so parallel runs do not race for one.
# $layout is split on purpose: one "-screen N WxHxD" triple per screen.
Xvfb -displayfd 3 -nolisten tcp $layout 3>"$dir/display" 2>"$dir/log" &
server=$!
tries=0
while [ ! -s "$dir/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        cat "$dir/log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
"$@"
status=$?
exit "$status"
