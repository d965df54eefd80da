#!/bin/sh
# Installs the Debian packages the game builds and runs with, only when one is missing;
# packages named as arguments (a test's database server, a benchmark's load tool) as well.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libbox2d-dev libopenal-dev libopenal1 libvorbis-dev nlohmann-json3-dev libssl-dev libsqlite3-dev
libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-14-dev
libpq-dev libcpp-httplib-dev libcurl4-openssl-dev"
missing=""
for p in $PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "deps: installing$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
