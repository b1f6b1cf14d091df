#!/usr/bin/env bash
# Runs a command with a private database server started for it on a free port
# (own temporary data folder) and the SALVENOR_TEST_DB_* variables set; the
# server is stopped again however the command ends. Exit code is the command's.
set -euo pipefail
trap 'echo "with-testdb: starting the test database failed (line $LINENO, exit $?)" >&2' ERR
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DBDIR=$(mktemp -d /tmp/salvenor-testdb.XXXXXX)
PORT=$(bash "$ROOT/scripts/dbserver.sh" freeport)
cleanup() { bash "$ROOT/scripts/dbserver.sh" stop "$DBDIR" || true; rm -rf "$DBDIR"; }
trap cleanup EXIT
# The tests' data is a few megabytes, and several test servers run at once on
# one machine: the small pool of old, not the machine-sized one of ./run.sh
# (whose set-up alone would add seconds to every start).
SALVENOR_DB_BUFFER_POOL=${SALVENOR_TEST_DB_BUFFER_POOL:-128M} \
  bash "$ROOT/scripts/dbserver.sh" start "$DBDIR" "$PORT"

export SALVENOR_TEST_DB_HOST=127.0.0.1
export SALVENOR_TEST_DB_PORT=$PORT
export SALVENOR_TEST_DB_USER=root
export SALVENOR_TEST_DB_PASSWORD=
export SALVENOR_TEST_DB_SOCKET=$DBDIR/mysql.sock
trap - ERR
"$@"
