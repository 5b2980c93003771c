#!/bin/sh
# Runs a program on an X server of its own with one 1366x768 screen (a laptop's), so the
# main window is shown at a realistic size. Exit 77 (skipped) when there is no Xvfb.
command -v Xvfb >/dev/null 2>&1 || exit 77
dir=$(mktemp -d) || exit 1
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
# -displayfd picks a free display itself, so parallel runs do not race for one.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1366x768x24 3>"$dir/display" 2>"$dir/log" &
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
