#!/bin/sh
# Installs what is missing, builds the Release game and starts it; extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target balancepoint
exec ./build/release/app/balancepoint "$@"
