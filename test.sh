#!/usr/bin/env bash
# Installs what is needed, builds, starts a private database server on a free
# port, runs the test gate and stops the server again.
#   ./test.sh                 the gate: every test program once whole, in
#                             shuffled order (seed printed), plus the scripts'
#                             tests and the few tests run again under
#                             AddressSanitizer (build-asan/); a skipped test
#                             fails (scripts/run-gate.sh)
#   ./test.sh -R Pattern      ctest instead, each matching test in its own
#                             process (any ctest options, e.g. -R '^DbFault\.')
#   ./test.sh --ctest         every test under ctest, one process per test
# SALVENOR_TEST_SEED=N replays a shuffled order.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}

export QT_QPA_PLATFORM=offscreen
if [ $# -eq 0 ]; then
  # The gate also runs the tests that only an AddressSanitizer build can judge
  # (scripts/run-gate.sh lists them): one program made of just those tests and
  # the libraries they drive, in a folder of its own.
  SALVENOR_ASAN=1 SALVENOR_BUILD_DIR="${SALVENOR_ASAN_BUILD_DIR:-$BUILD_DIR-asan}" \
    bash scripts/build.sh asan_tests
  exec bash scripts/with-testdb.sh bash scripts/run-gate.sh
fi
[ "$1" = --ctest ] && shift
exec bash scripts/with-testdb.sh ctest --test-dir "$BUILD_DIR" --output-on-failure \
  -j"$(nproc)" --timeout 300 "$@"
