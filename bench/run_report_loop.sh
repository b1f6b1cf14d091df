#!/usr/bin/env bash
# The report loop (bench/report_loop.cpp) on the seeded year, data kept as for
# the report benchmark. For lifetime faults, build and run it under
# AddressSanitizer, several copies at once to shake the timing:
#   SALVENOR_ASAN=1 SALVENOR_BUILD_DIR=build-asan SALVENOR_BENCH_COPIES=4 \
#     SALVENOR_LOOP_ROUNDS=5 ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 \
#     bench/run_report_loop.sh [--reseed]
set -euo pipefail
exec bash "$(dirname "$0")/year_bench.sh" "${SALVENOR_BENCH_DIR:-/tmp/salvenor-bench-year}" \
  salvenor_year year-2024-v1 bench_report_loop ${1:+"$1"}
