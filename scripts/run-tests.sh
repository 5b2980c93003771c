#!/bin/sh
# Installs the dependencies, builds everything and runs every test.
# KEST_PRESET=asan (or fuzz) selects another configuration; KEST_WERROR=ON (as CI sets it)
# turns compiler warnings into errors.
set -eu
cd "$(dirname "$0")/.."
PRESET="${KEST_PRESET:-default}"

t0=$(date +%s)
./scripts/install-deps.sh
t1=$(date +%s)
cmake --preset "$PRESET" -DKEST_WERROR="${KEST_WERROR:-OFF}"
t2=$(date +%s)
cmake --build --preset "$PRESET"
t3=$(date +%s)
status=0
xvfb-run -a ctest --preset "$PRESET" -j "$(nproc)" || status=$?
t4=$(date +%s)
if [ "$status" -ne 0 ]; then
    # A failed test's own words stand among thousands of passing lines; its last ones are
    # repeated here, where the tail of a log shows them.
    case "$PRESET" in
        default) dir=build ;;
        *) dir="build-$PRESET" ;;
    esac
    awk -v failed="$dir/Testing/Temporary/LastTestsFailed.log" '
        BEGIN { while ((getline line < failed) > 0) { sub(/^[0-9]+:/, "", line); want[line] = 1 } }
        /^[0-9]+\/[0-9]+ Test: / { name = $3; keep = (name in want); out = 0; n = 0; next }
        keep && /^Output:$/ { out = 1; getline; next }
        keep && out && /^<end of output>$/ {
            print "---- the last lines of " name " ----"
            for (i = (n > 30 ? n - 30 : 0); i < n; ++i) print tail[i % 30]
            keep = 0; next
        }
        keep && out { tail[n % 30] = $0; ++n }
    ' "$dir/Testing/Temporary/LastTest.log" || true
fi
echo "times: install $((t1 - t0))s, configure $((t2 - t1))s, build $((t3 - t2))s, test $((t4 - t3))s"
exit "$status"
