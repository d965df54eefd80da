#!/bin/sh
# Installs what is missing, builds the game for web browsers and starts the score server with
# it on http://127.0.0.1:8080/ (HOST and PORT move it): one origin for the page and the boards.
# Open that address on a computer, or on a phone that reaches this machine through a forwarded
# port. BP_WEB_NO_SERVE=1 only builds.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/web/deps.sh
./scripts/web/build-libs.sh
JOBS="${JOBS:-$(nproc)}"
CACHE="${BP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/balancepoint-web}"
cmake --preset web -DBP_WEB_PREFIX="$CACHE/prefix" >/dev/null
cmake --build --preset web -j "$JOBS"
# The desktop build's score server serves it.
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target balancepoint-server
[ -n "${BP_WEB_NO_SERVE:-}" ] && exit 0
exec build/release/server/balancepoint-server --web build/web/site --listen "${HOST:-127.0.0.1}:${PORT:-8080}"
