#!/usr/bin/env bash
# Builds and runs the whole-slip delete benchmark on a private database server.
#   bench/run_slip_delete_bench.sh [sales|purchases] [--lines=10,200,2000,10000] [--rounds=N]
set -euo pipefail
cd "$(dirname "$0")/.."
SALVENOR_BENCH=ON bash scripts/build.sh bench_slip_delete_bench >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  exec bash scripts/with-testdb.sh "$PWD/$BUILD_DIR/bench/bench_slip_delete_bench" "$@"
