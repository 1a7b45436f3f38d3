#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present): the named
# targets, or everything. VELBO_JOBS sets the number of jobs (default: every
# core), BUILD_DIR and BUILD_TYPE the folder and the build type.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${VELBO_JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j "$JOBS" "${targets[@]}"
