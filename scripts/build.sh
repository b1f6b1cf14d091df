#!/usr/bin/env bash
# Configures and builds into build/ (or $SALVENOR_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
LAUNCHER=()
# A compiler cache, when the machine has one, keeps rebuilds of several work
# trees of the same sources short; paths below the tree count as relative.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"${SALVENOR_JOBS:-$(nproc)}"
