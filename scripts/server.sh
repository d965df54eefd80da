#!/bin/sh
# Installs what is missing, builds the Release score server and starts it on 127.0.0.1:8787 with
# its SQLite store in the user's data folder; extra arguments go to the server (--listen,
# --data, --database, --help).
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target balancepoint-server
exec ./build/release/server/balancepoint-server "$@"
