#!/usr/bin/env bash
# A private MariaDB server on 127.0.0.1 in a data folder of our own.
#   dbserver.sh start DATADIR PORT   initialises the folder when new, starts, waits until ready
#   dbserver.sh stop DATADIR         stops the server of that folder
#   dbserver.sh freeport             prints a free TCP port on 127.0.0.1
#   dbserver.sh pool-size [MEMINFO]  prints the InnoDB buffer pool that start gives the server
# The buffer pool is $SALVENOR_DB_BUFFER_POOL when set (a size such as 512M or
# 2G), else sized to the machine from MEMINFO (default /proc/meminfo): a quarter
# of the memory, raised to 1 GiB where that is at most half of it, at most
# 8 GiB and at least 128 MiB. A report over several years of slips reads the
# slip tables whole, and once they no longer fit in the pool every run reads
# them from disk again (three busy years: 133 s with 128 MiB, 13 s in a pool
# that holds them). A larger pool costs little memory until it is filled, but
# its set-up lengthens every start (several seconds for 8 GiB on a busy machine).
set -euo pipefail
cmd=${1:?usage: dbserver.sh start DATADIR PORT | stop DATADIR | freeport | pool-size [MEMINFO]}

find_bin() { for b in "$@"; do command -v "$b" >/dev/null 2>&1 && { echo "$b"; return; }; done; for b in "$@"; do [ -x "/usr/sbin/$b" ] && { echo "/usr/sbin/$b"; return; }; done; echo "$1"; }
MARIADBD=$(find_bin mariadbd mysqld)
INSTALLDB=$(find_bin mariadb-install-db mysql_install_db)
ADMIN=$(find_bin mariadb-admin mysqladmin)
USER_OPT=()
[ "$(id -u)" -eq 0 ] && USER_OPT=(--user=root)

# The buffer pool for the server, in the server's size notation.
pool_size() {
  if [ -n "${SALVENOR_DB_BUFFER_POOL:-}" ]; then
    [[ $SALVENOR_DB_BUFFER_POOL =~ ^[1-9][0-9]*[KMG]?$ ]] || {
      echo "SALVENOR_DB_BUFFER_POOL=$SALVENOR_DB_BUFFER_POOL: a size such as 512M or 2G" >&2
      return 2
    }
    echo "$SALVENOR_DB_BUFFER_POOL"
    return
  fi
  local kib
  kib=$(awk '$1 == "MemTotal:" { print $2 }' "${1:-/proc/meminfo}" 2>/dev/null) || true
  # Without a figure for the memory, the server's own default.
  [[ ${kib:-} =~ ^[0-9]+$ ]] || { echo 128M; return; }
  local total=$((kib / 1024)) mib
  mib=$((total / 4))
  if [ "$mib" -lt 1024 ] && [ $((total / 2)) -ge 1024 ]; then mib=1024; fi
  if [ "$mib" -gt 8192 ]; then mib=8192; fi
  if [ "$mib" -lt 128 ]; then mib=128; fi
  echo "${mib}M"
}

case "$cmd" in
pool-size)
  pool_size "${2:-}"
  ;;
freeport)
  python3 - <<'PY'
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
  ;;
start)
  dir=$(realpath -m "${2:?datadir}"); port=${3:?port}
  mkdir -p "$dir"
  # Temporary files in the server's own folder: installs and servers side by side
  # in one /tmp take each other's temporary tables ("Unknown table
  # 'mysql.tmp_user_sys'") and fail.
  mkdir -p "$dir/tmp"
  if [ ! -d "$dir/data/mysql" ]; then
    mkdir -p "$dir/data"
    command -v "$INSTALLDB" >/dev/null 2>&1 || [ -x "$INSTALLDB" ] || {
      echo "database server: $INSTALLDB not found; install mariadb-server (bash scripts/install-deps.sh)" >&2
      exit 1
    }
    if ! "$INSTALLDB" --no-defaults "${USER_OPT[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1; then
      echo "database server: initialising $dir/data failed; see $dir/install.log" >&2
      # The error lines first: the log ends in the installer's general advice.
      grep -m 5 'ERROR' "$dir/install.log" >&2 || tail -20 "$dir/install.log" >&2
      # A half-made folder would be taken for a ready one next time.
      rm -rf "$dir/data"
      exit 1
    fi
  fi
  if [ -f "$dir/mariadbd.pid" ] && kill -0 "$(cat "$dir/mariadbd.pid")" 2>/dev/null; then
    exit 0
  fi
  pool=$(pool_size)
  # The server's default mode without strict mode, as a shop's server may run: the
  # program sets strict mode on each connection itself, and the tests see that it does.
  "$MARIADBD" --no-defaults "${USER_OPT[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$dir/mysql.sock" \
    --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$dir/mariadbd.pid" \
    --character-set-server=euckr --collation-server=euckr_korean_ci \
    --sql-mode=ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION \
    --innodb-buffer-pool-size="$pool" --innodb-flush-log-at-trx-commit=2 --max-connections=500 \
    --log-error="$dir/error.log" >/dev/null 2>&1 &
  echo $! >"$dir/mariadbd.pid"
  echo "$port" >"$dir/port"
  for _ in $(seq 1 300); do
    if "$ADMIN" --no-defaults --socket="$dir/mysql.sock" -uroot ping >/dev/null 2>&1; then exit 0; fi
    if ! kill -0 "$(cat "$dir/mariadbd.pid")" 2>/dev/null; then
      echo "database server failed to start; see $dir/error.log" >&2; tail -20 "$dir/error.log" >&2; exit 1
    fi
    sleep 0.1
  done
  echo "database server did not become ready" >&2; exit 1
  ;;
stop)
  dir=$(realpath -m "${2:?datadir}")
  [ -f "$dir/mariadbd.pid" ] || exit 0
  pid=$(cat "$dir/mariadbd.pid")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$dir/mariadbd.pid"
  ;;
*) echo "unknown command $cmd" >&2; exit 2 ;;
esac
