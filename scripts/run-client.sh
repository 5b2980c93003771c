#!/bin/sh
# Installs the dependencies, builds everything and starts the client.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

if [ -x build/bin/KestClient ]; then
    exec build/bin/KestClient "$@"
fi
echo "run-client: the libraries are built; the client program itself is not part of this build yet."
