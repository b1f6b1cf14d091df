#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Skips apt entirely when everything is already there.
set -euo pipefail
PKGS=(g++ cmake make pkg-config git
      qt6-base-dev qt6-translations-l10n libgl-dev
      libmariadb-dev mariadb-server mariadb-client
      libxlsxwriter-dev libzip-dev libcurl4-openssl-dev libsqlite3-dev sqlite3
      libgtest-dev fonts-nanum fonts-nanum-coding xvfb xauth poppler-utils python3)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
