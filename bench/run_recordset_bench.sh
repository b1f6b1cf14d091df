#!/usr/bin/env bash
# Builds, starts a private database server, runs the Recordset benchmark against
# it and stops the server again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/build.sh >/dev/null
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}

DBDIR=$(mktemp -d /tmp/salvenor-benchdb.XXXXXX)
PORT=$(bash scripts/dbserver.sh freeport)
cleanup() { bash "$ROOT/scripts/dbserver.sh" stop "$DBDIR" || true; rm -rf "$DBDIR"; }
trap cleanup EXIT
bash scripts/dbserver.sh start "$DBDIR" "$PORT"

export SALVENOR_TEST_DB_HOST=127.0.0.1
export SALVENOR_TEST_DB_PORT=$PORT
export SALVENOR_TEST_DB_USER=root
export SALVENOR_TEST_DB_PASSWORD=
"$BUILD_DIR/bench/bench_recordset_bench" "$@"
