#!/usr/bin/env bash
# Process start until a window has painted and the event loop is idle, against
# plain Qt peers that do the same database work first and show the same window:
#   login window  the program in direct-server mode against
#                 bench/startup_probe_dialog.cpp (the login window written in
#                 plain Qt, after the connect and the password query);
#   main window   the program started by the login manager's hand-over against
#                 bench/startup_probe_main.cpp (a main window with the same menu
#                 after the connect and the first query).
# Starts a private database server with the schema, points private settings
# stores at it and runs each pair in N paired rounds (default 15; the order
# alternates), then prints the medians of each side's times, of the time from the
# first paint to idle, and of the ratio within each round. Exit 0 when each
# paired ratio holds its goal (below).
#   run_startup_bench.sh [N]                 times (default N 15)
#   run_startup_bench.sh --instructions [N]  instructions instead (default N 3)
# The second form runs each start under callgrind (valgrind) and counts the
# instructions of the whole process, all threads, from its start to the idle
# loop: the same span as the time, in a figure the machine's load does not move.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
if [ -z "${SALVENOR_TEST_DB_PORT:-}" ]; then
  SALVENOR_BENCH=ON bash scripts/build.sh Salvenor salvenor-setup bench_startup_probe_dialog \
    bench_startup_probe_main >/dev/null
  exec bash scripts/with-testdb.sh bash "$0" "$@"
fi
MODE=time
if [ "${1:-}" = --instructions ]; then
  MODE=instructions
  shift
  command -v valgrind >/dev/null || { echo "--instructions needs valgrind" >&2; exit 1; }
fi
if [ "$MODE" = time ]; then N=${1:-15}; else N=${1:-3}; fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SOCK=$SALVENOR_TEST_DB_SOCKET
mariadb --no-defaults --socket="$SOCK" -uroot -e "CREATE DATABASE startup DEFAULT CHARACTER SET euckr COLLATE euckr_korean_ci; CREATE USER 'bench'@'127.0.0.1' IDENTIFIED BY 'benchpw'; GRANT ALL ON startup.* TO 'bench'@'127.0.0.1';"
mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 startup < db/schema.sql
mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 startup \
  -e "INSERT INTO office (code, compname) VALUES (1, '살베노르상사')"
export SALVENOR_HOME=$WORK/home MYSQL_TCP_PORT=$SALVENOR_TEST_DB_PORT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SALVENOR_STARTUP_PROBE=1
export SALVENOR_PEER_HOST=127.0.0.1 SALVENOR_PEER_PORT=$SALVENOR_TEST_DB_PORT SALVENOR_PEER_USER=bench
export SALVENOR_PEER_PASSWORD=benchpw SALVENOR_PEER_DB=startup
LOGIN_CONFIG=$WORK/config-login MAIN_CONFIG=$WORK/config-main
SALVENOR_CONFIG_DIR=$LOGIN_CONFIG "$BUILD_DIR/salvenor-setup" direct-server 127.0.0.1 bench startup benchpw >/dev/null
"$BUILD_DIR/salvenor-setup" install-setting LauncherDBPassword benchpw
APP=$BUILD_DIR/Salvenor
# Runs one start as it is measured: as it is, or under callgrind.
run() {
  if [ "$MODE" = time ]; then "$@"
  else valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.out" "$@"; fi
}
app_login() { SALVENOR_CONFIG_DIR=$LOGIN_CONFIG run "$APP"; }
peer_login() { run "$BUILD_DIR/bench/bench_startup_probe_dialog"; }
app_main() { SALVENOR_CONFIG_DIR=$MAIN_CONFIG run "$APP"; }
peer_main() { run "$BUILD_DIR/bench/bench_startup_probe_main"; }
# The hand-over serves one start: it is left again before each (outside the timing).
hand_over() { SALVENOR_CONFIG_DIR=$MAIN_CONFIG "$BUILD_DIR/salvenor-setup" hand-over 127.0.0.1 bench startup ADMIN; }
# One start: "<start to idle µs> <first paint to idle µs>", or "<instructions> 0";
# fails unless the window is the expected one.
measure() {
  local want=$1 start out span
  shift
  start=$(date +%s%N)
  out=$("$@" 2>/dev/null)
  span=$(awk -v s="$start" -v want="$want" '/^shown /{w=$2} /^painted /{p=$2} /^idle /{i=$2} END {
    if (!i || w != want) { print "no idle " want " (shown: " w ")" > "/dev/stderr"; exit 1 }
    printf "%d %d\n", (i - s) / 1000, (i - p) / 1000 }' <<<"$out") || return 1
  if [ "$MODE" = time ]; then echo "$span"
  else awk '/^totals:/ { print $2, 0 }' "$WORK/callgrind.out"; fi
}
app_login >/dev/null 2>&1 || true   # the first start seeds the program folder
# N paired rounds of "<app> <peer>" into the file $1.
rounds() {
  local file=$1 want=$2 app=$3 peer=$4 prep=$5 a p
  if [ "$MODE" = time ]; then   # warm the file cache
    $prep; measure "$want" $app >/dev/null; measure "$want" $peer >/dev/null
  fi
  for i in $(seq "$N"); do
    if [ $((i % 2)) -eq 0 ]; then $prep; a=$(measure "$want" $app); p=$(measure "$want" $peer)
    else p=$(measure "$want" $peer); $prep; a=$(measure "$want" $app); fi
    echo "$a $p"
  done >"$file"
}
rounds "$WORK/login" frmLogin app_login peer_login true
rounds "$WORK/main" frmMain app_main peer_main hand_over
libs_app=$(ldd "$APP" | wc -l)
report() {
  awk -v what="$1" -v la="$libs_app" -v lp="$2" -v goal="$4" -v mode="$MODE" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
      return a[int((n + 1) / 2)] }
    { n++; app[n] = $1; appIdle[n] = $2; peer[n] = $3; peerIdle[n] = $4; r[n] = $1 / $3 }
    END {
      if (mode == "time") {
        printf "start to %s idle: %.1f ms (first paint to idle %.1f ms, %d libraries)\n", what, median(app, n) / 1000, median(appIdle, n) / 1000, la
        printf "  plain Qt peer: %.1f ms (first paint to idle %.1f ms, %d libraries)\n", median(peer, n) / 1000, median(peerIdle, n) / 1000, lp
      } else {
        printf "start to %s idle: %.1f M instructions (%d libraries)\n", what, median(app, n) / 1e6, la
        printf "  plain Qt peer: %.1f M instructions (%d libraries)\n", median(peer, n) / 1e6, lp
      }
      ratio = median(r, n)
      printf "  paired ratio: %.3f (median of %d rounds; goal <= %.2f)\n", ratio, n, goal
      exit (ratio <= goal + 0) ? 0 : 2 }' "$3"
}
# The goals of the paired ratios. Each peer shows the same window as the
# program: the login peer the same controls at the same places with the same
# Korean texts, faces ("굴림" bold at two sizes, drawn narrower), style sheets
# and painted backdrop (its window at idle is pixel for pixel the program's);
# the main peer the same menu, panels and faces. What is left is the program's
# own start (its libraries, settings, registrations and forms), held to 1.10.
# By instruction count (--instructions; 34 fonts installed) the program takes
# 94.7 M to the login window to the peer's 95.0 M (1.00) and 122.5 M to the
# main window to the peer's 119 M (1.02 to 1.03); of the program's, 27.5 M are
# the worker's that reads the font list beside the start, which the peers do
# on their one thread. Timed, fifteen runs of this script at load 3.5 to 5
# held the login goal in 12 (ratio 0.98 to 1.11, 1.04 at the median) and the
# main window's in 12 (0.88 to 1.17, 1.06); fifteen at load 2 to 3.4 held
# each in 14 (login 0.92 to 1.11, 1.04; main 0.97 to 1.14, 1.05). The runs
# that missed, missed by the spread of the rounds. The counts leave out the
# kernel's share of a start: the program faults in 1,763 pages to the login
# peer's 1,657.
LOGIN_GOAL=1.10 MAIN_GOAL=1.10
rc=0
report "login window" "$(ldd "$BUILD_DIR/bench/bench_startup_probe_dialog" | wc -l)" "$WORK/login" \
  "$LOGIN_GOAL" || rc=$?
report "main window" "$(ldd "$BUILD_DIR/bench/bench_startup_probe_main" | wc -l)" "$WORK/main" \
  "$MAIN_GOAL" || rc=$?
exit "$rc"
