#!/usr/bin/env bash
# Builds and runs the slip storage benchmark on a private database server.
#   bench/run_slip_storage_bench.sh [BASELINE_BENCH_PROGRAM]
# With the program of the same benchmark built from an earlier commit, both
# run against the one server, by turns, six times each, so that their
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
# The order changes from run to run, so that neither always runs second.
# shellcheck disable=SC2016
bash scripts/with-testdb.sh bash -c '
  for i in 1 2 3 4 5 6; do
    if [ $((i % 2)) -eq 1 ]; then order="$1 $2"; else order="$2 $1"; fi
    for p in $order; do
      if [ "$p" = "$1" ]; then echo "== baseline, run $i"; else echo "== this tree, run $i"; fi
      "$p"
    done
  done' _ "$(realpath "$baseline")" "$ours"
