#!/usr/bin/env bash
# Builds everything (the program, the tests, the benchmarks) and runs every
# test, the network-mode ones against a private PostgreSQL server started here
# on loopback and stopped afterwards. VELBO_JOBS sets the number of build and
# test jobs (default: every core).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$ROOT"
scripts/install-deps.sh --tests
scripts/build.sh

PGDIR=$(mktemp -d /tmp/velbo-pg.XXXXXX)
trap '"$ROOT/scripts/pg-cluster.sh" stop "$PGDIR"' EXIT
VELBO_TEST_PG=$(scripts/pg-cluster.sh start "$PGDIR")
export VELBO_TEST_PG
PATH="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1):$PATH"
export PATH
echo "PostgreSQL test server: $VELBO_TEST_PG"

export QT_QPA_PLATFORM=offscreen
cd "$ROOT/build"
ctest --output-on-failure -j "${VELBO_JOBS:-$(nproc)}" "$@"
