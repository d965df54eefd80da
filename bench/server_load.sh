#!/usr/bin/env bash
# Load on balancepoint-server over loopback with wrk: /healthz, top, around/me and score posts,
# on the SQLite and the PostgreSQL store, with the free-play board seeded to each size (players
# and rows written by SQL in one transaction). Prints requests a second, p50 and p99 latency
# and each endpoint's ratio to /healthz of the same run, then the rank query's own time for a
# player in the middle of the board at each size.
#
#   bench/server_load.sh [--seconds N] [--connections N] [--threads N] [--sizes "1000 1000000"]
#                        [--backends "sqlite postgresql"] [--server PATH]
#
# Not part of the test command. Traffic goes to 127.0.0.1 only; every run is bounded by --seconds.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
seconds=10
connections=64
threads=4
sizes="1000 1000000"
backends="sqlite postgresql"
server=""
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --connections) connections=$2; shift 2 ;;
        --threads) threads=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --backends) backends=$2; shift 2 ;;
        --server) server=$2; shift 2 ;;
        *) sed -n '9,10p' "$0" >&2; exit 2 ;;
    esac
done

"$here/scripts/deps.sh" wrk curl sqlite3 postgresql >&2
if [ -z "$server" ]; then
    (cd "$here" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j "${JOBS:-8}" --target balancepoint-server >/dev/null)
    server="$here/build/release/server/balancepoint-server"
fi
[ -x "$server" ] || { echo "server_load: no server at $server" >&2; exit 1; }

work=$(mktemp -d /tmp/bp-load.XXXXXX)
pg_dir=""
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    [ -n "$pg_dir" ] && "$here/scripts/pg-test-cluster.sh" stop "$pg_dir"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ " $backends " == *" postgresql "* ]]; then
    pg_dir=$(mktemp -d /tmp/bp-pg.XXXXXX)
    pg_url=$("$here/scripts/pg-test-cluster.sh" start "$pg_dir")
fi

board=free-play
middle=524288  # where the load's own players score: halfway up the filler rows' 0..1048576
players=$((connections * 4))  # the bench's own players, whose tokens wrk sends: four a connection

# Starts the server on a free port over the store in "$@"; sets $port.
start_server() {
    "$server" --listen 127.0.0.1:0 --threads $((connections + 16)) --token-rate 0 --address-rate 0 "$@" \
        >"$work/server.log" 2>&1 &
    server_pid=$!
    port=""
    for _ in $(seq 300); do
        port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/server.log")
        [ -n "$port" ] && return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "server_load: the server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
}
stop_server() {
    kill "$server_pid"
    wait "$server_pid" || true
    server_pid=""
}

# wrk against one endpoint; prints "requests/s p50_ms p99_ms non2xx".
load() {
    local path=$1 method=${2:-GET} body=${3:-}
    BP_BENCH_TOKENS="$work/tokens" BP_BENCH_PATH="$path" BP_BENCH_METHOD="$method" BP_BENCH_BODY="$body" BP_BENCH_THREADS="$threads" \
        wrk -t "$threads" -c "$connections" -d "${seconds}s" --timeout 5s --latency \
        -s "$here/bench/server_load.lua" "http://127.0.0.1:$port" >"$work/wrk.txt" 2>&1
    awk '
        function ms(v) {
            if (v ~ /us$/) return substr(v, 1, length(v) - 2) / 1000
            if (v ~ /ms$/) return substr(v, 1, length(v) - 2) + 0
            if (v ~ /s$/) return substr(v, 1, length(v) - 1) * 1000
            return v
        }
        $1 == "50%" { p50 = ms($2) }
        $1 == "99%" { p99 = ms($2) }
        $1 == "Requests/sec:" { rps = $2 }
        /Non-2xx or 3xx responses:/ { bad = $NF }
        /Socket errors:/ { bad = bad "+" $0 }
        END { printf "%s %.2f %.2f %s\n", rps, p50, p99, (bad == "" ? 0 : bad) }
    ' "$work/wrk.txt"
}

# Filler rows: $1 players, each with one row on the board; the load's own players rank among them.
seed_sql_sqlite() {
    cat <<EOF
BEGIN;
WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < $1)
INSERT INTO players (name, token_hash, created_at) SELECT 'seed' || i, randomblob(32), 0 FROM g;
INSERT INTO scores (board, player, score, best_at, last_report_at)
    SELECT '$board', id, abs(random()) % 1048576, 1000 + abs(random()) % 65536, 0 FROM players WHERE name LIKE 'seed%';
INSERT INTO scores (board, player, score, best_at, last_report_at)
    SELECT '$board', id, $middle, 1000 + abs(random()) % 65536, 0 FROM players WHERE name LIKE 'bench%';
INSERT OR REPLACE INTO boards (board, rows) SELECT '$board', count(*) FROM scores WHERE board = '$board';
EOF
    # The counts by score prefix, when the store keeps them (server/rank_counts.h).
    if [ "$2" = counts ]; then
        cat <<EOF
WITH RECURSIVE l(level) AS (SELECT 0 UNION ALL SELECT level + 1 FROM l WHERE level < 15)
INSERT OR REPLACE INTO score_counts (board, level, bucket, rows)
    SELECT board, level, score >> (4 * level), count(*) FROM scores, l WHERE board = '$board' GROUP BY 1, 2, 3;
EOF
    fi
    cat <<EOF
COMMIT;
ANALYZE;
EOF
}
seed_sql_postgresql() {
    cat <<EOF
BEGIN;
INSERT INTO players (name, token_hash, created_at)
    SELECT 'seed' || g, sha256(int8send(g)), 0 FROM generate_series(1, $1) g;
INSERT INTO scores (board, player, score, best_at, last_report_at)
    SELECT '$board', id, hashint8(id) & 1048575, 1000 + (hashint8(-id) & 65535), 0 FROM players WHERE name LIKE 'seed%';
INSERT INTO scores (board, player, score, best_at, last_report_at)
    SELECT '$board', id, $middle, 1000 + (hashint8(-id) & 65535), 0 FROM players WHERE name LIKE 'bench%';
INSERT INTO boards (board, rows) SELECT '$board', count(*) FROM scores WHERE board = '$board'
    ON CONFLICT (board) DO UPDATE SET rows = excluded.rows;
EOF
    if [ "$2" = counts ]; then
        cat <<EOF
INSERT INTO score_counts (board, level, bucket, rows)
    SELECT board, l, score >> (4 * l), count(*) FROM scores, generate_series(0, 15) l WHERE board = '$board'
    GROUP BY 1, 2, 3 ON CONFLICT (board, level, bucket) DO UPDATE SET rows = excluded.rows;
EOF
    fi
    cat <<EOF
COMMIT;
VACUUM ANALYZE;
EOF
}
# The rank query for player $1 as the stores make it: the higher scores counted from the rank
# index, or summed from the counts by score prefix where the store keeps them ($2 = counts);
# then the ties ahead, from the index.
rank_sql() {
    local p=$1 higher
    if [ "$2" = counts ]; then
        higher="(SELECT COALESCE(sum(c.rows), 0) FROM score_counts c, ($levels) l WHERE c.board = m.board"
        higher="$higher AND c.level = l.level AND c.bucket > (m.score >> (4 * l.level))"
        higher="$higher AND c.bucket <= CASE WHEN l.level = 15 THEN 7 ELSE (m.score >> (4 * l.level)) | 15 END)"
    else
        higher="(SELECT count(*) FROM scores s WHERE s.board = m.board AND s.score > m.score)"
    fi
    echo "SELECT 1 + $higher + (SELECT count(*) FROM scores s WHERE s.board = m.board AND s.score = m.score" \
        "AND (s.best_at, s.player) < (m.best_at, m.player)) FROM scores m WHERE m.board = '$board' AND m.player = $p;"
}
# Median of the numbers on stdin.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "?") }'; }

printf '%-10s %9s %-10s %10s %8s %8s %7s %s\n' backend rows endpoint "req/s" "p50 ms" "p99 ms" ratio "non-2xx"
summary="$work/ranks"
: >"$summary"
for backend in $backends; do
    for size in $sizes; do
        case $backend in
            sqlite)
                rm -rf "$work/data"; mkdir -p "$work/data"
                store=(--data "$work/data")
                sql() { sqlite3 -bail "$work/data/scores.db"; }
                ;;
            postgresql)
                db="bench_$size"
                PGOPTIONS="-c client_min_messages=warning" psql -X -q "$pg_url" -c "DROP DATABASE IF EXISTS $db" \
                    -c "CREATE DATABASE $db" >/dev/null
                url="${pg_url/\/bp_test?//$db?}"
                store=(--database "$url")
                sql() { psql -X -q -v ON_ERROR_STOP=1 "$url" >/dev/null; }
                ;;
            *) echo "server_load: unknown backend $backend" >&2; exit 2 ;;
        esac

        # The schema and the load's own players through the API, then the filler rows by SQL.
        start_server "${store[@]}"
        : >"$work/tokens"; : >"$work/ids"
        for i in $(seq "$players"); do
            reply=$(curl -sf -X POST "http://127.0.0.1:$port/v1/players" -d "{\"name\":\"bench$i\"}")
            sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' <<<"$reply" >>"$work/tokens"
            sed -n 's/.*"player":\([0-9]*\).*/\1/p' <<<"$reply" >>"$work/ids"
        done
        stop_server
        case $backend in
            sqlite)
                levels="WITH RECURSIVE l(level) AS (SELECT 0 UNION ALL SELECT level + 1 FROM l WHERE level < 15) SELECT level FROM l"
                kind=$(echo "SELECT 'counts' FROM sqlite_master WHERE name = 'score_counts';" | sqlite3 "$work/data/scores.db") ;;
            postgresql)
                levels="SELECT generate_series(0, 15) AS level"
                kind=$(psql -X -qAt "$url" -c "SELECT 'counts' FROM pg_tables WHERE tablename = 'score_counts'") ;;
        esac
        t0=$(date +%s.%N)
        "seed_sql_$backend" "$size" "$kind" | sql
        seeded=$(awk -v t0="$t0" -v t1="$(date +%s.%N)" 'BEGIN { printf "%.1f", t1 - t0 }')

        # The rank query alone, 21 times, for a bench player (the middle of the board).
        me=$(head -n 1 "$work/ids")
        times=$(case $backend in
            sqlite) { echo ".timer on"; for _ in $(seq 21); do rank_sql "$me" "$kind"; done; } |
                sqlite3 "$work/data/scores.db" | sed -n 's/^Run Time: real [0-9.]* user \([0-9.]*\) sys \([0-9.]*\).*/\1 \2/p' |
                awk '{ print ($1 + $2) * 1000 }' ;;
            postgresql) { echo '\timing on'; for _ in $(seq 21); do rank_sql "$me" "$kind"; done; } |
                psql -X -q "$url" | sed -n 's/^Time: \([0-9.]*\) ms.*/\1/p' ;;
        esac)
        rank_ms=$(median <<<"$times")
        rank_of=$(rank_sql "$me" "$kind" | case $backend in sqlite) sqlite3 "$work/data/scores.db" ;; postgresql) psql -X -qAt "$url" ;; esac)
        echo "$backend $size $seeded $rank_of $rank_ms ${kind:-index}" >>"$summary"

        start_server "${store[@]}"
        base=""
        for endpoint in healthz top around post; do
            case $endpoint in
                healthz) r=$(load /healthz) ;;
                top) r=$(load "/v1/boards/$board/top?limit=10") ;;
                around) r=$(load "/v1/boards/$board/around/me?span=5") ;;
                # Below the player's best: the best stays, the report is still written and committed.
                post) r=$(load "/v1/boards/$board/scores" POST '{"score": 1000}') ;;
            esac
            read -r rps p50 p99 bad <<<"$r"
            [ -z "$base" ] && base=$rps
            ratio=$(awk -v a="$rps" -v b="$base" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
            printf '%-10s %9s %-10s %10.0f %8.2f %8.2f %7s %s\n' "$backend" "$size" "$endpoint" "$rps" "$p50" "$p99" "$ratio" "$bad"
        done
        stop_server
    done
done
echo
printf '%-10s %9s %9s %12s %14s  %s\n' backend rows "seed s" "rank of me" "rank query ms" "higher scores from"
while read -r backend size seeded rank ms kind; do
    printf '%-10s %9s %9s %12s %14s  %s\n' "$backend" "$size" "$seeded" "$rank" "$ms" "$kind"
done <"$summary"
