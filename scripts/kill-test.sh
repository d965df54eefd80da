#!/bin/sh
# The long kill-mid-save test: the real game killed with SIGKILL at RUNS random moments
# (default 1000) while it saves, every save checked whole. The test command runs a hundred.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target bp_tests balancepoint
BP_KILL_RUNS="${1:-1000}" exec ./build/release/tests/bp_tests --gtest_filter='KillMidSave.*'
