#!/usr/bin/env bash
# Builds and runs the slip storage benchmark on a private database server.
#   bench/run_slip_storage_bench.sh [BASELINE_BENCH_PROGRAM]
# With the program of the same benchmark built from an earlier commit, both
# run against the one server, by turns, three times each, so that their
# figures compare.
set -euo pipefail
cd "$(dirname "$0")/.."
SALVENOR_BENCH=ON bash scripts/build.sh bench_slip_storage_bench >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ours=$PWD/$BUILD_DIR/bench/bench_slip_storage_bench
baseline=${1:-}
if [ -z "$baseline" ]; then
  exec bash scripts/with-testdb.sh "$ours"
fi
# shellcheck disable=SC2016
bash scripts/with-testdb.sh bash -c '
  for i in 1 2 3; do
    echo "== baseline ($1), run $i"; "$1"
    echo "== this tree, run $i"; "$2"
  done' _ "$(realpath "$baseline")" "$ours"
