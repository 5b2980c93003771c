#!/bin/sh
# Installs every build and test dependency of the project on Debian 12.
# Idempotent and non-interactive; apt is skipped when everything is present.
set -eu

PACKAGES="
build-essential cmake ninja-build ccache pkg-config
qtbase5-dev qtbase5-dev-tools qtwebengine5-dev libqt5webchannel5-dev libqt5svg5-dev
qttools5-dev-tools qttools5-dev libqt5sql5-sqlite
libprotobuf-dev protobuf-compiler
rapidjson-dev
libboost-system-dev libboost-thread-dev libboost-date-time-dev
libssl-dev openssl
libbz2-dev bzip2 bsdiff python3
libsqlite3-dev
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth
clang libclang-rt-14-dev
fonts-wqy-microhei fonts-roboto-unhinted tzdata xdotool
locales procps
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
