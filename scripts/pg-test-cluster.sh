#!/bin/sh
# A throwaway PostgreSQL cluster for the server's tests and benchmarks, reachable only through
# a unix socket inside its own private folder.
#   pg-test-cluster.sh start [DIR]   initdb in DIR (default: a new folder under /tmp), start the
#                                    server, create the database, print its connection URL
#   pg-test-cluster.sh stop DIR      stop the server and remove DIR
#   pg-test-cluster.sh run CMD...    start, run CMD with BP_TEST_DATABASE set, stop whatever
#                                    CMD did; exits with CMD's status
# Installs PostgreSQL when it is missing. Run as root, the server runs as the postgres user.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DB=bp_test
ROLE=bp

bindir() {
    # The newest installed server; Debian keeps its programs off PATH.
    for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        [ -x "$d/initdb" ] && { echo "$d"; return; }
    done
    return 1
}

# Runs from / so the postgres user never needs the caller's folder (often root's own, closed).
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

start() {
    dir="${1:-}"
    [ -n "$dir" ] || dir="$(mktemp -d /tmp/bp-pg.XXXXXX)"
    mkdir -p "$dir"
    # Unix socket paths are short (108 bytes); the folder must stay short too.
    [ ${#dir} -le 80 ] || { echo "pg-test-cluster: folder name too long for a socket: $dir" >&2; exit 1; }
    bin="$(bindir)" || { "$ROOT/scripts/deps.sh" postgresql >&2; bin="$(bindir)"; }
    chmod 700 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
    # Trust is safe here only because the socket's folder is private to its owner (and root).
    as_owner "$bin/initdb" -D "$dir/data" -U "$ROLE" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
max_connections = 400
EOF
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h "$dir" -U "$ROLE" "$DB"
    echo "postgresql://$ROLE@/$DB?host=$dir"
}

stop() {
    dir="$1"
    [ -d "$dir" ] || return 0
    if [ -f "$dir/data/postmaster.pid" ] && bin="$(bindir)"; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case "${1:-}" in
    start) shift; start "$@" ;;
    stop) [ $# -eq 2 ] || { echo "usage: $0 stop DIR" >&2; exit 2; }; stop "$2" ;;
    run)
        shift
        [ $# -gt 0 ] || { echo "usage: $0 run CMD..." >&2; exit 2; }
        dir="$(mktemp -d /tmp/bp-pg.XXXXXX)"
        trap 'stop "$dir"' EXIT
        trap 'exit 130' INT TERM
        BP_TEST_DATABASE="$(start "$dir")"
        export BP_TEST_DATABASE
        rc=0
        "$@" || rc=$?
        exit "$rc"
        ;;
    *) echo "usage: $0 start [DIR] | stop DIR | run CMD..." >&2; exit 2 ;;
esac
