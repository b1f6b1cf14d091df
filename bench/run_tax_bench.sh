#!/usr/bin/env bash
# Builds, starts a private database server over a data folder kept between
# runs (SALVENOR_TAX_BENCH_DIR, default /tmp/salvenor-bench-tax), seeds the
# tax-register year into database salvenor_tax when it is not there yet
# (about two minutes), runs the register benchmark and stops the server.
#   bench/run_tax_bench.sh [--reseed]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
DATA=${SALVENOR_TAX_BENCH_DIR:-/tmp/salvenor-bench-tax}
DB=salvenor_tax
PORT=$(bash scripts/dbserver.sh freeport)
trap 'bash scripts/dbserver.sh stop "$DATA"' EXIT
bash scripts/dbserver.sh start "$DATA" "$PORT"
PORT=$(cat "$DATA/port")
seeded=$(mariadb --no-defaults -h 127.0.0.1 -P "$PORT" -u root -N -e \
  "SELECT optvalue FROM $DB.options WHERE optname = 'bench_seed'" 2>/dev/null || true)
if [ "${1:-}" = "--reseed" ] || [ "$seeded" != "year-2024-tax-v1" ]; then
  python3 bench/seed_year.py --shape tax --port "$PORT" --db "$DB"
fi
export SALVENOR_TEST_DB_HOST=127.0.0.1 SALVENOR_TEST_DB_PORT=$PORT SALVENOR_TEST_DB_USER=root
export SALVENOR_TEST_DB_PASSWORD= SALVENOR_BENCH_DB=$DB
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BUILD_DIR/bench/bench_tax_bench"
