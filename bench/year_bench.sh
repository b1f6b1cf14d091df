#!/usr/bin/env bash
# Shared runner of the benchmarks on a seeded year: builds, starts a private
# database server over a data folder kept between runs, seeds the year into
# the database when the seed tag is missing (about two minutes), runs the
# benchmark and stops the server again.
#   bench/year_bench.sh DATA_DIR DB SEED_TAG BENCH_BINARY [--reseed] [-- seed_year.py args]
# SALVENOR_BENCH_COPIES=N runs N copies of the program side by side (each
# with SALVENOR_BENCH_COPY=0..N-1 and folders of its own for its settings);
# the run fails when one of them fails.
set -euo pipefail
cd "$(dirname "$0")/.."
DATA=$1 DB=$2 TAG=$3 BIN=$4
shift 4
reseed=
if [ "${1:-}" = "--reseed" ]; then reseed=1; shift; fi
[ "${1:-}" != "--" ] || shift
SALVENOR_BENCH=ON bash scripts/build.sh "$BIN" >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
PORT=$(bash scripts/dbserver.sh freeport)
trap 'bash scripts/dbserver.sh stop "$DATA"' EXIT
bash scripts/dbserver.sh start "$DATA" "$PORT"
PORT=$(cat "$DATA/port")
seeded=$(mariadb --no-defaults -h 127.0.0.1 -P "$PORT" -u root -N -e \
  "SELECT optvalue FROM $DB.options WHERE optname = 'bench_seed'" 2>/dev/null || true)
if [ -n "$reseed" ] || [ "$seeded" != "$TAG" ]; then
  python3 bench/seed_year.py "$@" --port "$PORT" --db "$DB"
fi
export SALVENOR_TEST_DB_HOST=127.0.0.1 SALVENOR_TEST_DB_PORT=$PORT SALVENOR_TEST_DB_USER=root
export SALVENOR_TEST_DB_PASSWORD= SALVENOR_BENCH_DB=$DB
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
COPIES=${SALVENOR_BENCH_COPIES:-1}
if [ "$COPIES" -le 1 ]; then
  "$BUILD_DIR/bench/$BIN"
  exit
fi
HOMES=$(mktemp -d)
trap 'bash scripts/dbserver.sh stop "$DATA"; rm -rf "$HOMES"' EXIT
pids=()
for ((i = 0; i < COPIES; i++)); do
  SALVENOR_BENCH_COPY=$i SALVENOR_HOME=$HOMES/$i SALVENOR_CONFIG_DIR=$HOMES/$i/config \
    "$BUILD_DIR/bench/$BIN" >"$HOMES/out.$i" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < COPIES; i++)); do
  rc=0
  wait "${pids[$i]}" || rc=$?
  echo "== copy $i (exit $rc)"
  cat "$HOMES/out.$i"
  [ "$rc" -eq 0 ] || failed=1
done
exit $failed
