#!/usr/bin/env bash
# The report benchmark on the seeded year (data kept in SALVENOR_BENCH_DIR,
# default /tmp/salvenor-bench-year, database salvenor_year).
#   bench/run_report_bench.sh [--reseed]
set -euo pipefail
exec bash "$(dirname "$0")/year_bench.sh" "${SALVENOR_BENCH_DIR:-/tmp/salvenor-bench-year}" \
  salvenor_year year-2024-v1 bench_report_bench ${1:+"$1"}
