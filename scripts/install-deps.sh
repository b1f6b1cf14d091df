#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Skips apt entirely when everything is already there. Every failing step says
# what failed and what to do about it; nothing ends without a word.
set -euo pipefail
PKGS=(g++ cmake make pkg-config git
      qt6-base-dev qt6-translations-l10n libgl-dev
      libmariadb-dev mariadb-server mariadb-client
      libxlsxwriter-dev libzip-dev libcurl4-openssl-dev libsqlite3-dev sqlite3 libsodium-dev
      libgtest-dev fonts-nanum fonts-nanum-coding xvfb xauth poppler-utils python3 clang-format)

fail() {
  echo "install-deps: $1" >&2
  shift
  for hint in "$@"; do echo "  $hint" >&2; done
  exit 1
}

command -v dpkg-query >/dev/null 2>&1 ||
  fail "dpkg-query not found: this script installs Debian packages (Debian 12 or a derivative)." \
       "On another system install these by hand: ${PKGS[*]}"

# One query for all of them (a start of run.sh pays for this every time).
# dpkg-query exits 1 when any package is unknown to it, which is exactly the
# case we are here to handle, so its status is not a failure.
status=$(dpkg-query -W -f='${Package}=${Status}\n' "${PKGS[@]}" 2>/dev/null || true)
installed=" $(printf '%s\n' "$status" | sed -n 's/=install ok installed$//p' | tr '\n' ' ') "
missing=()
for p in "${PKGS[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 ||
    fail "these packages are missing and this user is not root, and sudo is not installed." \
         "Run as root once:  apt-get install ${missing[*]}" \
         "or install sudo and give this user the right to use it."
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp -t salvenor-apt.XXXXXX)
trap 'rm -f "$log"' EXIT

apt_step() {
  local what=$1
  shift
  if ! "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" >"$log" 2>&1; then
    tail -n 15 "$log" >&2
    if grep -qiE 'could not get lock|unable to acquire the dpkg|Unable to lock' "$log"; then
      fail "$what failed: another package manager holds the apt lock." \
           "Wait for it to finish (or close it) and run this again."
    elif grep -qiE 'Temporary failure resolving|Could not resolve|Failed to fetch|Unable to fetch|Network is unreachable|Connection failed' "$log"; then
      fail "$what failed: the package archive could not be reached." \
           "Check the network connection and the sources in /etc/apt, then run this again."
    elif grep -qiE 'sudo:.*password|a terminal is required|no tty present' "$log"; then
      fail "$what failed: sudo needs a password and none could be asked for." \
           "Run this once from a terminal, or as root:  apt-get install ${missing[*]}"
    elif grep -qiE 'Permission denied|are you root' "$log"; then
      fail "$what failed: no permission to install packages." \
           "Run as root or through sudo:  apt-get install ${missing[*]}"
    else
      fail "$what failed (see the lines above)." \
           "Install by hand:  apt-get install ${missing[*]}"
    fi
  fi
}
apt_step "apt-get update" update -qq
apt_step "apt-get install" install -y -qq --no-install-recommends "${missing[@]}"
echo "Installed: ${missing[*]}"
