#!/usr/bin/env bash
# Installs what is needed, builds, starts (or reuses) a private database server
# with the demo data, points the program's connection settings at it and starts
# Salvenor. Stop the server with:  bash scripts/dbserver.sh stop .dbdata
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}

DBDIR=.dbdata
PORT=${SALVENOR_DEMO_PORT:-$( [ -f "$DBDIR/port" ] && cat "$DBDIR/port" || echo 33306 )}
bash scripts/dbserver.sh start "$DBDIR" "$PORT"
SOCK="$(realpath "$DBDIR")/mysql.sock"
DB=salvenor DBUSER=salvenor
if [ ! -f "$DBDIR/demo-loaded" ]; then
  DBPWD=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12)
  mariadb --no-defaults --socket="$SOCK" -uroot <<SQL
CREATE DATABASE IF NOT EXISTS $DB DEFAULT CHARACTER SET euckr COLLATE euckr_korean_ci;
CREATE USER IF NOT EXISTS '$DBUSER'@'127.0.0.1' IDENTIFIED BY '$DBPWD';
ALTER USER '$DBUSER'@'127.0.0.1' IDENTIFIED BY '$DBPWD';
GRANT ALL PRIVILEGES ON $DB.* TO '$DBUSER'@'127.0.0.1';
GRANT PROCESS ON *.* TO '$DBUSER'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
  mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 "$DB" < db/schema.sql
  mariadb --no-defaults --socket="$SOCK" -uroot --default-character-set=utf8mb4 "$DB" < db/demo.sql
  printf '%s' "$DBPWD" > "$DBDIR/demo-password"; chmod 600 "$DBDIR/demo-password"
  touch "$DBDIR/demo-loaded"
fi
DBPWD=$(cat "$DBDIR/demo-password")
# Direct-server connection settings of the suite's connection manager.
"$BUILD_DIR/salvenor-setup" direct-server 127.0.0.1 "$DBUSER" "$DB" "$DBPWD"
echo "Database server: 127.0.0.1:$PORT (stop it with: bash scripts/dbserver.sh stop $DBDIR)"
export MYSQL_TCP_PORT=$PORT
exec "$BUILD_DIR/Salvenor"
