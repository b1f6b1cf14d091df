#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Skips apt entirely when everything is already there.
set -euo pipefail
PKGS=(g++ cmake make pkg-config git
      qt6-base-dev qt6-translations-l10n libgl-dev
      libmariadb-dev mariadb-server mariadb-client
      libxlsxwriter-dev libzip-dev libcurl4-openssl-dev libsqlite3-dev sqlite3 libsodium-dev
      libgtest-dev fonts-nanum fonts-nanum-coding xvfb xauth poppler-utils python3)
# One query for all of them (a start of run.sh pays for this every time).
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${PKGS[@]}" 2>/dev/null |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ') "
missing=()
for p in "${PKGS[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
