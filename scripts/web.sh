#!/bin/sh
# Installs what is missing, builds the game for web browsers and serves it on
# http://127.0.0.1:8080/ (PORT moves it). Open that address on a computer, or on a phone that
# reaches this machine through a forwarded port.
set -eu
cd "$(dirname "$0")/.."
./scripts/web/deps.sh
./scripts/web/build-libs.sh
CACHE="${BP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/balancepoint-web}"
cmake --preset web -DBP_WEB_PREFIX="$CACHE/prefix" >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
[ -n "${BP_WEB_NO_SERVE:-}" ] && exit 0
exec node scripts/web/serve.mjs build/web/app "${PORT:-8080}"
