#!/usr/bin/env bash
# Builds the program and starts it on its embedded database.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
exec build/program/velbo "$@"
