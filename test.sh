#!/usr/bin/env bash
# Installs what is needed, builds, starts a private database server on a free
# port, runs every test through ctest and stops the server again.
# Extra arguments go to ctest (for example: ./test.sh -R Recordset).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}

export QT_QPA_PLATFORM=offscreen
bash scripts/with-testdb.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300 "$@"
