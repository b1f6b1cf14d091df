#!/usr/bin/env bash
# Process start to the login window, against a plain Qt dialog shown the same way.
# Starts a private database server with the schema, points a private settings
# store at it, runs each program N times (default 15) and prints the medians.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
if [ -z "${SALVENOR_TEST_DB_PORT:-}" ]; then
  SALVENOR_BENCH=ON bash scripts/build.sh >/dev/null
  exec bash scripts/with-testdb.sh bash "$0" "$@"
fi
N=${1:-15}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SOCK=$SALVENOR_TEST_DB_SOCKET
mariadb --no-defaults --socket="$SOCK" -uroot -e "CREATE DATABASE startup DEFAULT CHARACTER SET euckr COLLATE euckr_korean_ci; CREATE USER 'bench'@'127.0.0.1' IDENTIFIED BY 'benchpw'; GRANT ALL ON startup.* TO 'bench'@'127.0.0.1';"
mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 startup < db/schema.sql
export SALVENOR_CONFIG_DIR=$WORK/config SALVENOR_HOME=$WORK/home MYSQL_TCP_PORT=$SALVENOR_TEST_DB_PORT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SALVENOR_STARTUP_PROBE=1
"$BUILD_DIR/salvenor-setup" direct-server 127.0.0.1 bench startup benchpw >/dev/null
measure() {
  local start shown
  start=$(date +%s%N)
  shown=$("$@" 2>/dev/null | awk '/^shown /{print $2}')
  [ -n "$shown" ] || { echo "no window shown by $*" >&2; exit 1; }
  echo $(( (shown - start) / 1000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
"$BUILD_DIR/Salvenor" >/dev/null 2>&1 || true   # first start seeds the program folder
app=$(for i in $(seq "$N"); do measure "$BUILD_DIR/Salvenor"; done | median)
floor=$(for i in $(seq "$N"); do measure "$BUILD_DIR/bench/bench_startup_probe_dialog"; done | median)
libs=$(ldd "$BUILD_DIR/Salvenor" | wc -l)
awk -v a="$app" -v f="$floor" -v l="$libs" 'BEGIN {
  printf "start to login window: %.1f ms (shared libraries: %d)\n", a/1000, l
  printf "start to a plain Qt dialog: %.1f ms\n", f/1000
  printf "ratio: %.2f (goal <= 1.20)\n", a/f
  exit (a/f <= 1.2) ? 0 : 2 }'
