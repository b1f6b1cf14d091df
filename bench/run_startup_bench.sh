#!/usr/bin/env bash
# Process start until the login window has painted and the event loop is idle,
# against the plain Qt peer (bench/startup_probe_dialog.cpp: a login dialog that
# makes the same database connection first). Starts a private database server
# with the schema, points a private settings store at it and runs the two in
# N paired rounds (default 15; the order alternates), then prints the medians
# of each side's times, of the time from the first paint to idle, and of the
# ratio within each round.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
if [ -z "${SALVENOR_TEST_DB_PORT:-}" ]; then
  SALVENOR_BENCH=ON bash scripts/build.sh Salvenor salvenor-setup bench_startup_probe_dialog >/dev/null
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
export SALVENOR_PEER_HOST=127.0.0.1 SALVENOR_PEER_PORT=$SALVENOR_TEST_DB_PORT SALVENOR_PEER_USER=bench
export SALVENOR_PEER_PASSWORD=benchpw SALVENOR_PEER_DB=startup
"$BUILD_DIR/salvenor-setup" direct-server 127.0.0.1 bench startup benchpw >/dev/null
# One start: "<start to idle µs> <first paint to idle µs>".
measure() {
  local start out
  start=$(date +%s%N)
  out=$("$@" 2>/dev/null)
  awk -v s="$start" '/^painted /{p=$2} /^idle /{i=$2} END {
    if (!i) { print "no idle window" > "/dev/stderr"; exit 1 }
    printf "%d %d\n", (i - s) / 1000, (i - p) / 1000 }' <<<"$out"
}
APP=("$BUILD_DIR/Salvenor") PEER=("$BUILD_DIR/bench/bench_startup_probe_dialog")
"${APP[@]}" >/dev/null 2>&1 || true   # first start seeds the program folder
measure "${APP[@]}" >/dev/null; measure "${PEER[@]}" >/dev/null   # warm the file cache
for i in $(seq "$N"); do
  if [ $((i % 2)) -eq 0 ]; then a=$(measure "${APP[@]}"); p=$(measure "${PEER[@]}")
  else p=$(measure "${PEER[@]}"); a=$(measure "${APP[@]}"); fi
  echo "$a $p"
done >"$WORK/rounds"
libs_app=$(ldd "${APP[0]}" | wc -l) libs_peer=$(ldd "${PEER[0]}" | wc -l)
awk -v la="$libs_app" -v lp="$libs_peer" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return a[int((n + 1) / 2)] }
  { n++; app[n] = $1; appIdle[n] = $2; peer[n] = $3; peerIdle[n] = $4; r[n] = $1 / $3 }
  END {
    printf "start to login window idle: %.1f ms (first paint to idle %.1f ms, %d libraries)\n", median(app, n) / 1000, median(appIdle, n) / 1000, la
    printf "plain Qt peer:              %.1f ms (first paint to idle %.1f ms, %d libraries)\n", median(peer, n) / 1000, median(peerIdle, n) / 1000, lp
    ratio = median(r, n)
    printf "paired ratio: %.2f (median of %d rounds; goal <= 1.10)\n", ratio, n
    exit (ratio <= 1.1) ? 0 : 2 }' "$WORK/rounds"
