#!/bin/sh
# Installs what is missing, builds, and runs every test: once plainly, once under ASan + UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
JOBS="${JOBS:-$(nproc)}"
for preset in release asan; do
    echo "== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$JOBS"
done
echo "== all tests passed"
