#!/usr/bin/env bash
# Builds the program and its data (not the tests) and starts it on its
# embedded database. The run keeps its settings, window positions and log in
# ~/.config/velbo and ~/.local/share/velbo, apart from the build folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh velbo_program
exec build/program/velbo "$@"
