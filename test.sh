#!/usr/bin/env bash
# Builds everything and runs every test, the network-mode ones against a
# private PostgreSQL server started here on loopback and stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

PGDIR=$(mktemp -d /tmp/velbo-pg.XXXXXX)
trap 'scripts/pg-cluster.sh stop "$PGDIR"' EXIT
export VELBO_TEST_PG=$(scripts/pg-cluster.sh start "$PGDIR")
export PATH="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1):$PATH"
echo "PostgreSQL test server: $VELBO_TEST_PG"

export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
