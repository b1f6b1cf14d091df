#!/usr/bin/env bash
# The private server's buffer pool: the sizing rule against stand-in memory
# figures, then what scripts/dbserver.sh start (sized to this machine) and
# scripts/with-testdb.sh (the tests' small pool) ask the server for.
#   DbServerTest.sh [path/to/scripts]
set -uo pipefail
SCRIPTS=${1:-$(cd "$(dirname "$0")/../.." && pwd)/scripts}
WORK=$(mktemp -d /tmp/salvenor-dbservertest.XXXXXX)
trap 'bash "$SCRIPTS/dbserver.sh" stop "$WORK/db" >/dev/null 2>&1; rm -rf "$WORK"' EXIT
unset SALVENOR_DB_BUFFER_POOL SALVENOR_TEST_DB_BUFFER_POOL
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# MemTotal in KiB -> the pool: a quarter, raised to 1 GiB where that is at most
# half of the memory, at most 8 GiB, at least 128 MiB; no figure -> 128M.
while read -r kib want; do
  if [ "$kib" = none ]; then printf 'MemFree: 1000 kB\n' >"$WORK/meminfo"
  else printf 'MemTotal: %s kB\nMemFree: 1000 kB\n' "$kib" >"$WORK/meminfo"; fi
  got=$(bash "$SCRIPTS/dbserver.sh" pool-size "$WORK/meminfo")
  [ "$got" = "$want" ] || fail "MemTotal $kib kB: pool $got, want $want"
done <<'CASES'
262144 128M
1048576 256M
1572864 384M
2097152 1024M
3145728 1024M
4194304 1024M
6291456 1536M
24682132 6025M
33554432 8192M
268435456 8192M
none 128M
CASES

got=$(SALVENOR_DB_BUFFER_POOL=3G bash "$SCRIPTS/dbserver.sh" pool-size "$WORK/meminfo")
[ "$got" = 3G ] || fail "SALVENOR_DB_BUFFER_POOL=3G gave $got"
if err=$(SALVENOR_DB_BUFFER_POOL=lots bash "$SCRIPTS/dbserver.sh" start "$WORK/bad" 1 2>&1); then
  fail "a start with SALVENOR_DB_BUFFER_POOL=lots succeeded"
fi
[[ $err == *"SALVENOR_DB_BUFFER_POOL=lots"* ]] || fail "a bad size is not named: $err"
[ ! -e "$WORK/bad/mariadbd.pid" ] || fail "a bad size still started a server"

# The server itself is a stand-in on PATH that notes its options and waits to
# be stopped: what matters here is the size each start asks for, and a real
# server with a pool of several GiB takes half a minute to start on a busy machine.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/mariadb-install-db" <<'STUB'
#!/bin/bash
for a in "$@"; do case $a in --datadir=*) mkdir -p "${a#--datadir=}/mysql" ;; esac; done
STUB
cat >"$WORK/bin/mariadbd" <<'STUB'
#!/bin/bash
printf '%s\n' "$@" >"$STUB_LOG"
exec sleep 60
STUB
printf '#!/bin/bash\nexit 0\n' >"$WORK/bin/mariadb-admin"
chmod +x "$WORK/bin"/*
export PATH=$WORK/bin:$PATH STUB_LOG=$WORK/mariadbd.args
asked() { sed -n 's/^--innodb-buffer-pool-size=//p' "$STUB_LOG"; }

# The server ./run.sh starts: the machine's size.
want=$(bash "$SCRIPTS/dbserver.sh" pool-size)
port=$(bash "$SCRIPTS/dbserver.sh" freeport)
rm -f "$STUB_LOG"
if bash "$SCRIPTS/dbserver.sh" start "$WORK/db" "$port"; then
  [ "$(asked)" = "$want" ] || fail "dbserver.sh start: buffer pool $(asked), want $want"
else
  fail "dbserver.sh start failed"
fi
bash "$SCRIPTS/dbserver.sh" stop "$WORK/db"
# A test server keeps the small pool.
rm -f "$STUB_LOG"
bash "$SCRIPTS/with-testdb.sh" true || fail "with-testdb.sh failed"
[ "$(asked)" = 128M ] || fail "with-testdb.sh: buffer pool $(asked), want 128M"

[ "$failures" -eq 0 ] && echo "PASS" || { echo "$failures failure(s)"; exit 1; }
