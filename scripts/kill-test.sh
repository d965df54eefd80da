#!/bin/sh
# The long kill tests, RUNS random moments each (default 1000); the test command runs a hundred.
#   scripts/kill-test.sh [RUNS]         the real game killed with SIGKILL while it saves, and
#                                       level finishes killed mid their save, best run or score
#                                       report: every file checked whole
#   scripts/kill-test.sh server [RUNS]  the score server killed under load and started again, on
#                                       SQLite and then on PostgreSQL: no acknowledged score lost
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
if [ "${1:-}" = server ]; then
    cmake --build --preset release -j "${JOBS:-$(nproc)}" --target bp_server_tests balancepoint-server
    export BP_SERVER_KILL_RUNS="${2:-1000}"
    echo "== SQLite"
    ./build/release/tests/server/bp_server_tests --gtest_filter='KillServer.*'
    echo "== PostgreSQL"
    exec ./scripts/pg-test-cluster.sh run ./build/release/tests/server/bp_server_tests --gtest_filter='KillServer.*'
fi
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target bp_tests balancepoint
BP_KILL_RUNS="${1:-1000}" exec ./build/release/tests/bp_tests --gtest_filter='KillMidSave.*'
