#!/usr/bin/env bash
# A private PostgreSQL cluster on loopback for the tests.
#   pg-cluster.sh start DIR   -> prints the connection values (VELBO_TEST_PG=...)
#   pg-cluster.sh stop DIR
#   pg-cluster.sh pause DIR   -> the server goes away (its data stays)
#   pg-cluster.sh resume DIR  -> it comes back on the same port
set -euo pipefail
cmd=$1; dir=$2
PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$PGBIN/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

try_server() {
  as_owner "$PGBIN/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $2 -k $1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
}
run_server() {
  try_server "$1" "$2" || { cat "$1/server.log" >&2; exit 1; }
}

case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner "$PGBIN/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # A port nobody listens on can still be taken (a client's own end of a
  # connection lies in the same range): another one is tried then.
  for attempt in 1 2 3 4 5; do
    port=$((54320 + RANDOM % 2000))
    while (echo >/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
    try_server "$dir" "$port" && break
    grep -q "could not bind\|could not create any TCP/IP sockets" "$dir/server.log" && [ $attempt -lt 5 ] \
      || { cat "$dir/server.log" >&2; exit 1; }
  done
  echo "$port" > "$dir/port"
  echo "host=127.0.0.1 port=$port user=postgres"
  ;;
pause)
  as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
resume)
  run_server "$dir" "$(cat "$dir/port")"
  ;;
stop)
  [ -d "$dir/data" ] && as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
esac
