#!/usr/bin/env bash
# The report benchmark on the seeded year (data kept in SALVENOR_BENCH_DIR,
# default /tmp/salvenor-bench-year, database salvenor_year).
#   bench/run_report_bench.sh [--reseed]
# SALVENOR_BENCH_YEARS=N (N > 1) seeds the year and N - 1 years before it
# (bench/seed_year.py --years N; default folder /tmp/salvenor-bench-years<N>,
# database salvenor_years<N>), and the rankings are timed over all of them too.
set -euo pipefail
years=${SALVENOR_BENCH_YEARS:-1}
[[ $years =~ ^[1-9][0-9]?$ ]] || { echo "SALVENOR_BENCH_YEARS: a number of years" >&2; exit 2; }
if [ "$years" -eq 1 ]; then
  exec bash "$(dirname "$0")/year_bench.sh" "${SALVENOR_BENCH_DIR:-/tmp/salvenor-bench-year}" \
    salvenor_year year-2024-v1 bench_report_bench ${1:+"$1"}
fi
exec bash "$(dirname "$0")/year_bench.sh" "${SALVENOR_BENCH_DIR:-/tmp/salvenor-bench-years$years}" \
  "salvenor_years$years" "year-2024-v1-years$years" bench_report_bench ${1:+"$1"} -- --years "$years"
