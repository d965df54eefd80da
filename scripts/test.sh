#!/bin/sh
# Installs what is missing, builds, and runs every test: once plainly, once under ASan + UBSan
# (the score server's again on PostgreSQL each time);
# then checks the installed game and fuzzes every loader for a short while.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh postgresql
JOBS="${JOBS:-$(nproc)}"
# The score server's tests run a second time on PostgreSQL, in a throwaway cluster that is
# removed however this script ends.
PG_DIR="$(mktemp -d /tmp/bp-pg.XXXXXX)"
trap './scripts/pg-test-cluster.sh stop "$PG_DIR"' EXIT
trap 'exit 130' INT TERM
PG_URL="$(./scripts/pg-test-cluster.sh start "$PG_DIR")"
for preset in release asan; do
    echo "== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$JOBS"
    echo "== $preset: the score server's tests on PostgreSQL"
    BP_TEST_DATABASE="$PG_URL" ctest --preset "$preset" -j "$JOBS" -L server
done
echo "== install: the installed game finds its assets"
PREFIX="$(mktemp -d)"
cmake --install build/release --prefix "$PREFIX" >/dev/null
test -f "$PREFIX/share/applications/balancepoint.desktop"
test -f "$PREFIX/share/icons/hicolor/scalable/apps/balancepoint.svg"
DATA="$(mktemp -d)"
"$PREFIX/bin/balancepoint" --headless --frames 5 --data-dir "$DATA" --screenshot "$DATA/shot.png" 2>"$DATA/err.txt"
if grep -q "cannot read picture" "$DATA/err.txt"; then
    echo "installed game cannot find its assets"; cat "$DATA/err.txt"; exit 1
fi
# The score server is installed beside it and runs from there.
"$PREFIX/bin/balancepoint-server" --version >/dev/null
rm -rf "$PREFIX" "$DATA"
echo "== fuzz: every loader briefly, so a regression shows (scripts/fuzz.sh SECONDS for longer)"
./scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
# The browser build, played in headless Chromium; BP_SKIP_WEB=1 skips it for a quick local run.
if [ -z "${BP_SKIP_WEB:-}" ]; then
    echo "== web: build, then play it in a browser"
    BP_WEB_NO_SERVE=1 ./scripts/web.sh
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node browser_test.mjs && node app_test.mjs && node deferred_test.mjs && node online_test.mjs)
    # How the score server sends it; then the download and the time to the menu, printed.
    (cd tests/web && node load_test.mjs && BP_LOAD_RUNS=1 node load_bench.mjs)
fi
echo "== all tests passed"
