#!/bin/sh
# Installs the dependencies, builds everything, starts the local demo back end and then the
# client against it; the back end stops when the client has ended.
#
# The demo's configuration, cache and logs live in a folder of their own,
# $XDG_CONFIG_HOME/kest-demo (~/.config/kest-demo when unset), which the back end rewrites
# on every start; nothing of the user's own configuration is read or written.
# Arguments are passed on to the client.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

demo="${XDG_CONFIG_HOME:-$HOME/.config}/kest-demo"
mkdir -p "$demo"
chmod 700 "$demo"
rm -f "$demo/demo-backend.ready"

# KEST_DEMO_CLOCK ("hh:mm", or "yyyy-MM-dd hh:mm" of Hong Kong) keeps the markets on a clock
# of the demo's own, so that they trade at the hours to be seen.
build/bin/KestDemoBackEnd --config-dir "$demo" ${KEST_DEMO_CLOCK:+--clock "$KEST_DEMO_CLOCK"} &
backend=$!
trap 'kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

tries=0
while [ ! -s "$demo/demo-backend.ready" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 150 ] || ! kill -0 "$backend" 2>/dev/null; then
        echo "run-client: the demo back end did not start" >&2
        exit 1
    fi
    sleep 0.1
done

echo "run-client: demo account +86 13800138000, password demo1234"
client="$PWD/build/bin/KestClient"
status=0
"$client" --config-dir "$demo" "$@" || status=$?

# A client that restarts itself (user switch, expired login) hands over to a new process
# with the same arguments; the back end stays while one of them runs.
while pgrep -u "$(id -u)" -f -x "$client --config-dir $demo.*" >/dev/null 2>&1; do
    sleep 1
done
exit "$status"
