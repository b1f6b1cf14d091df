#!/usr/bin/env bash
# Builds the benchmark of one save's look at the stored slip, runs it on a
# private database server, then once more under callgrind (few rounds) and
# prints the instructions per call of the save (SlipStorage::SaveData) and of
# its look at the stored slip (SlipStorage::CheckScreen), inclusive.
set -euo pipefail
cd "$(dirname "$0")/.."
SALVENOR_BENCH=ON bash scripts/build.sh bench_slip_save_look_bench >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
prog=$PWD/$BUILD_DIR/bench/bench_slip_save_look_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash scripts/with-testdb.sh "$prog"
rounds=${SALVENOR_SAVE_ROUNDS:-5}
for lines in 3 201; do
  SALVENOR_SAVE_ROUNDS=$rounds SALVENOR_SAVE_LINES=$lines bash scripts/with-testdb.sh \
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.$lines" \
    --toggle-collect='slips::SlipStorage::SaveData(bool)' "$prog" >/dev/null 2>&1
  echo "slip of $lines lines, $rounds saves of one changed line: instructions per save"
  callgrind_annotate --inclusive=yes "$out/cg.$lines" 2>/dev/null |
    grep -E 'SlipStorage::(SaveData\(bool\)|CheckScreen\(\))' |
    awk -v n="$rounds" '{ gsub(",", "", $1); printf "  %12d  %s\n", $1 / n, $0 }'
done
