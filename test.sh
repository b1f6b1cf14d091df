#!/usr/bin/env bash
# Installs what is needed, builds, starts a private database server on a free
# port, runs every test through ctest and stops the server again.
# Extra arguments go to ctest (for example: ./test.sh -R Recordset).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}

DBDIR=$(mktemp -d /tmp/salvenor-testdb.XXXXXX)
PORT=$(bash scripts/dbserver.sh freeport)
cleanup() { bash "$ROOT/scripts/dbserver.sh" stop "$DBDIR" || true; rm -rf "$DBDIR"; }
trap cleanup EXIT
bash scripts/dbserver.sh start "$DBDIR" "$PORT"

export SALVENOR_TEST_DB_HOST=127.0.0.1
export SALVENOR_TEST_DB_PORT=$PORT
export SALVENOR_TEST_DB_USER=root
export SALVENOR_TEST_DB_PASSWORD=
export SALVENOR_TEST_DB_SOCKET=$DBDIR/mysql.sock
export QT_QPA_PLATFORM=offscreen

cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 300 "$@"
