#!/usr/bin/env bash
# Builds, starts a private database server, runs the Recordset benchmark against
# it and stops the server again.
set -euo pipefail
cd "$(dirname "$0")/.."
SALVENOR_BENCH=ON bash scripts/build.sh >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
bash scripts/with-testdb.sh "$BUILD_DIR/bench/bench_recordset_bench" "$@"
