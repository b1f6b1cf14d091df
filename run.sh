#!/usr/bin/env bash
# Installs what is needed, builds, starts (or reuses) a private database server
# with the demo data, points the program's connection settings at it and starts
# Salvenor in direct-server mode. Running it again reuses the server and data.
# Stop the server with:  bash scripts/dbserver.sh stop .dbdata
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
# Only the program and its set-up tool; nothing at all when no source is newer
# than them (a start that changes nothing takes no build).
if [ ! -x "$BUILD_DIR/Salvenor" ] || [ ! -x "$BUILD_DIR/salvenor-setup" ] ||
   [ -n "$(find src cmake CMakeLists.txt scripts/build.sh -newer "$BUILD_DIR/Salvenor" -print -quit 2>/dev/null)" ] ||
   [ -n "$(find src cmake CMakeLists.txt -newer "$BUILD_DIR/salvenor-setup" -print -quit 2>/dev/null)" ]; then
  bash scripts/build.sh Salvenor salvenor-setup
  touch "$BUILD_DIR/Salvenor" "$BUILD_DIR/salvenor-setup"
fi

DBDIR=.dbdata
port_free() { python3 -c 'import socket,sys; s=socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1])))' "$1" 2>/dev/null; }
if [ -f "$DBDIR/port" ]; then
  PORT=$(cat "$DBDIR/port")
elif [ -n "${SALVENOR_DEMO_PORT:-}" ]; then
  PORT=$SALVENOR_DEMO_PORT
elif port_free 33306; then
  PORT=33306
else
  PORT=$(bash scripts/dbserver.sh freeport)
fi
bash scripts/dbserver.sh start "$DBDIR" "$PORT"
PORT=$(cat "$DBDIR/port")
SOCK="$(realpath "$DBDIR")/mysql.sock"
DB=salvenor DBUSER=salvenor
if [ ! -f "$DBDIR/demo-loaded" ]; then
  DBPWD=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
  mariadb --no-defaults --socket="$SOCK" -uroot <<SQL
CREATE DATABASE IF NOT EXISTS $DB DEFAULT CHARACTER SET euckr COLLATE euckr_korean_ci;
CREATE USER IF NOT EXISTS '$DBUSER'@'127.0.0.1' IDENTIFIED BY '$DBPWD';
ALTER USER '$DBUSER'@'127.0.0.1' IDENTIFIED BY '$DBPWD';
GRANT ALL PRIVILEGES ON $DB.* TO '$DBUSER'@'127.0.0.1';
GRANT PROCESS ON *.* TO '$DBUSER'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
  # A half-finished earlier load starts over.
  mariadb --no-defaults --socket="$SOCK" -uroot -e "DROP DATABASE $DB; CREATE DATABASE $DB DEFAULT CHARACTER SET euckr COLLATE euckr_korean_ci;"
  mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 "$DB" < db/schema.sql
  mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 "$DB" < db/demo.sql
  (umask 077; printf '%s' "$DBPWD" > "$DBDIR/demo-password")
  touch "$DBDIR/demo-loaded"
fi
DBPWD=$(cat "$DBDIR/demo-password")
# Direct-server connection settings of the suite's connection manager.
"$BUILD_DIR/salvenor-setup" direct-server 127.0.0.1 "$DBUSER" "$DB" "$DBPWD"
# The port lives in the installation's settings, so the program started
# directly (build/Salvenor) finds the demo server too.
"$BUILD_DIR/salvenor-setup" install-setting DBPort "$PORT"

cat <<EOF2
Salvenor demo
  Database server : 127.0.0.1:$PORT, database '$DB' (data in $DBDIR/)
  Stop the server : bash scripts/dbserver.sh stop $DBDIR
  Log in as       : ADMIN, password 1234 (administrator)
                    KIMSY / KIM01, PARKJH / PARK02 (staff)
EOF2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run this from a desktop session (or under xvfb-run)." >&2
fi
# $MYSQL_TCP_PORT would override the installation's port: this start is the demo's.
export MYSQL_TCP_PORT=$PORT
exec "$BUILD_DIR/Salvenor"
