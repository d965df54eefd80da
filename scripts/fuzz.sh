#!/bin/sh
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs every one of
# them at once for SECONDS each (default 30). Inputs a run discovers are kept under
# build/fuzz/corpus/, one folder a target, for the next run; the committed starting inputs
# under fuzz/corpus/ are never written. A finding leaves its input under build/fuzz/runs/ in
# the target's folder and makes the script fail.
set -eu
cd "$(dirname "$0")/.."
RUN_SECONDS="${1:-30}"
./scripts/deps.sh
cmake --preset fuzz >/dev/null
targets=""
for seeds in fuzz/corpus/*/; do targets="$targets $(basename "$seeds")"; done
# shellcheck disable=SC2086
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

ROOT="$(pwd)"
RUNS="$ROOT/build/fuzz/runs"
rm -rf "$RUNS"
# The targets' scratch files (a language file, a data directory) go to memory when it can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPDIR="$(mktemp -d /dev/shm/bp-fuzz.XXXXXX)"; else TMPDIR="$(mktemp -d)"; fi
export TMPDIR
for t in $targets; do
    mkdir -p "$RUNS/$t" "$ROOT/build/fuzz/corpus/$t"
    (
        cd "$RUNS/$t"
        rc=0
        "$ROOT/build/fuzz/fuzz/fuzz_$t" -max_total_time="$RUN_SECONDS" -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="$RUNS/$t/" \
            "$ROOT/build/fuzz/corpus/$t" "$ROOT/fuzz/corpus/$t" >log.txt 2>&1 || rc=$?
        echo "$rc" >rc
    ) &
done
wait
rm -rf "$TMPDIR"

failed=0
for t in $targets; do
    rc="$(cat "$RUNS/$t/rc")"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$RUNS/$t/log.txt" | tail -n 1)"
    cov="$(grep -o 'cov: [0-9]*' "$RUNS/$t/log.txt" | tail -n 1)"
    echo "fuzz_$t: ${runs:-?} inputs, ${cov:-cov: ?}, exit $rc"
    if [ "$rc" != 0 ]; then
        failed=1
        grep -E "ERROR|SUMMARY|^==" "$RUNS/$t/log.txt" | head -n 20 || true
        ls "$RUNS/$t" | grep -E '^(crash|leak|timeout|oom)-' || true
    fi
done
[ "$failed" = 0 ] || { echo "fuzzing found a fault; see build/fuzz/runs/"; exit 1; }
