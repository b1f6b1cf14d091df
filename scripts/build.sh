#!/usr/bin/env bash
# Configures and builds into build/ (or $SALVENOR_BUILD_DIR).
#   build.sh [TARGET...]   builds the targets named (default: everything)
# A build folder configured before with the same settings is not configured
# again: the build itself re-runs the configuration when a CMake file or the
# set of sources changed.
# SALVENOR_BENCH=ON also builds the benchmarks under bench/ (off by default:
# the tests and the program do not need them).
# SALVENOR_ASAN=1 builds with AddressSanitizer (in a folder of its own, e.g.
# SALVENOR_BUILD_DIR=build-asan); without it the build has none.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo}
BENCH=${SALVENOR_BENCH:-OFF}
if [ -n "${SALVENOR_ASAN:-}" ]; then ASAN=ON; else ASAN=OFF; fi
LAUNCHER=()
# A compiler cache, when the machine has one, keeps rebuilds of several work
# trees of the same sources short; paths below the tree count as relative.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The sanitizer is a cache setting like the others: a folder configured with
# the other setting is configured again (and so compiled again), or the gate's
# AddressSanitizer run would judge programs built without it, and a plain
# build would carry the sanitizer's run-time cost. The setting is always
# passed, since the cache keeps an ON a later configuration does not name.
configured() {
  [ -f "$BUILD_DIR/CMakeCache.txt" ] && [ -f "$BUILD_DIR/Makefile" ] &&
    grep -qx "CMAKE_BUILD_TYPE:STRING=$BUILD_TYPE" "$BUILD_DIR/CMakeCache.txt" &&
    grep -qx "SALVENOR_BENCH:BOOL=$BENCH" "$BUILD_DIR/CMakeCache.txt" &&
    grep -qx "SALVENOR_ASAN:BOOL=$ASAN" "$BUILD_DIR/CMakeCache.txt"
}
if ! configured; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DSALVENOR_BENCH="$BENCH" \
    -DSALVENOR_ASAN="$ASAN" "${LAUNCHER[@]}" >/dev/null ||
    { echo "build: configuring $BUILD_DIR failed (see above); a missing package: run scripts/install-deps.sh" >&2; exit 1; }
fi
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
# A target named here that a CMake file added since the folder was configured
# is unknown to its makefiles, which only configure again on their way to a
# target they know: check the build system first (nothing is run when it is
# current).
if [ ${#TARGETS[@]} -gt 0 ]; then
  cmake --build "$BUILD_DIR" --target cmake_check_build_system >/dev/null ||
    { echo "build: configuring $BUILD_DIR again failed (see above)" >&2; exit 1; }
fi
cmake --build "$BUILD_DIR" -j"${SALVENOR_JOBS:-$(nproc)}" "${TARGETS[@]}" ||
  { echo "build: compiling in $BUILD_DIR failed (the first error is above)" >&2; exit 1; }
