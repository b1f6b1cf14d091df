#!/usr/bin/env bash
# The tax-register benchmark on the seeded year of 600 sales customers and
# 150 suppliers (data kept in SALVENOR_TAX_BENCH_DIR, default
# /tmp/salvenor-bench-tax, database salvenor_tax).
#   bench/run_tax_bench.sh [--reseed]
set -euo pipefail
exec bash "$(dirname "$0")/year_bench.sh" "${SALVENOR_TAX_BENCH_DIR:-/tmp/salvenor-bench-tax}" \
  salvenor_tax year-2024-tax-v1 bench_tax_bench ${1:+"$1"} -- --shape tax
