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
xvfb-run -a ctest --preset "$PRESET" -j "$(nproc)"
t4=$(date +%s)
echo "times: install $((t1 - t0))s, configure $((t2 - t1))s, build $((t3 - t2))s, test $((t4 - t3))s"
