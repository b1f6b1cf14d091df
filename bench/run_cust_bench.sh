#!/usr/bin/env bash
# Builds, starts a private database server, runs the customer register
# benchmark against it and stops the server again.
set -euo pipefail
cd "$(dirname "$0")/.."
SALVENOR_BENCH=ON bash scripts/build.sh >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} bash scripts/with-testdb.sh "$BUILD_DIR/bench/bench_cust_bench" "$@"
