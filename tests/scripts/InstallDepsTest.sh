#!/usr/bin/env bash
# Runs scripts/install-deps.sh against stand-in dpkg-query, apt-get, sudo and
# id first on PATH (nothing is installed, no root needed) and checks what it
# asked the package manager to do, its exit status and what it told the user.
#   InstallDepsTest.sh [path/to/install-deps.sh]
set -uo pipefail
SCRIPT=${1:-$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh}
WORK=$(mktemp -d /tmp/salvenor-depstest.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
BIN=$WORK/bin
mkdir -p "$BIN"

# Only the tools the script needs, so a sudo of the machine cannot leak in.
for tool in bash sed tr mktemp tail grep rm cat; do
  real=$(command -v "$tool") || { echo "FAIL: $tool not found on this machine"; exit 1; }
  ln -s "$real" "$BIN/$tool"
done
# The package list the script asks about, read from the script itself.
mapfile -t ALL < <(bash -c "$(sed -n '/^PKGS=(/,/)/p' "$SCRIPT"); printf '%s\n' \"\${PKGS[@]}\"")
[ ${#ALL[@]} -gt 5 ] || { echo "FAIL: cannot read the package list of $SCRIPT"; exit 1; }

# dpkg-query -W -f=FORMAT PKG...: installed packages ($STUB_INSTALLED, one a
# line) answer "PKG=install ok installed"; any other is unknown, reported on
# stderr, and the status is 1 as dpkg-query's is.
cat >"$BIN/dpkg-query" <<'STUB'
#!/bin/bash
echo "dpkg-query $*" >>"$STUB_LOG"
rc=0
for a in "$@"; do
  case $a in -*) continue ;; esac
  if grep -qx -- "$a" "$STUB_INSTALLED"; then echo "$a=install ok installed"
  else echo "dpkg-query: no packages found matching $a" >&2; rc=1; fi
done
exit $rc
STUB
# apt-get: logs its call; the step named in $STUB_APT_FAIL ("update" or
# "install") prints $STUB_APT_MESSAGE and fails.
cat >"$BIN/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >>"$STUB_LOG"
for a in "$@"; do
  if [ "$a" = "${STUB_APT_FAIL:-}" ]; then echo "$STUB_APT_MESSAGE" >&2; exit 100; fi
done
exit 0
STUB
cat >"$BIN/sudo" <<'STUB'
#!/bin/bash
echo "sudo" >>"$STUB_LOG"
exec "$@"
STUB
cat >"$BIN/id" <<'STUB'
#!/bin/bash
echo "${STUB_UID:-0}"
STUB
chmod +x "$BIN"/dpkg-query "$BIN"/apt-get "$BIN"/sudo "$BIN"/id

failures=0
# case NAME INSTALLED UID SUDO APT_FAIL APT_MESSAGE WANT_RC WANT_CALLS WANT_ERR
#   INSTALLED: "all", "none" or the packages present besides the first three
#   WANT_CALLS: the apt-get and sudo calls, one per line, in order ("" = none)
#   WANT_ERR: a text the output must contain ("" = the output must not fail)
run_case() {
  local name=$1 installed=$2 uid=$3 sudo=$4 aptfail=$5 aptmsg=$6 want_rc=$7 want_calls=$8 want_err=$9
  local dir=$WORK/$name
  mkdir -p "$dir"
  case $installed in
    all) printf '%s\n' "${ALL[@]}" >"$dir/installed" ;;
    none) : >"$dir/installed" ;;
    allbut3) printf '%s\n' "${ALL[@]:3}" >"$dir/installed" ;;
  esac
  : >"$dir/log"
  local path=$BIN
  if [ "$sudo" = no ]; then
    mkdir -p "$dir/bin"
    for f in "$BIN"/*; do [ "$(basename "$f")" = sudo ] || ln -s "$f" "$dir/bin/"; done
    path=$dir/bin
  fi
  local out rc
  out=$(env -i PATH="$path" HOME="$dir" TMPDIR="$dir" STUB_LOG="$dir/log" \
        STUB_INSTALLED="$dir/installed" STUB_UID="$uid" STUB_APT_FAIL="$aptfail" \
        STUB_APT_MESSAGE="$aptmsg" "$BIN/bash" "$SCRIPT" 2>&1)
  rc=$?
  local calls
  calls=$(grep -v '^dpkg-query' "$dir/log")
  local ok=1
  if [ "$rc" -ne "$want_rc" ]; then
    echo "FAIL $name: exit $rc, expected $want_rc"; ok=0
  fi
  if [ "$calls" != "$want_calls" ]; then
    echo "FAIL $name: package manager calls"; echo "  got:"; sed 's/^/    /' <<<"$calls"
    echo "  expected:"; sed 's/^/    /' <<<"$want_calls"; ok=0
  fi
  if [ -n "$want_err" ] && [[ "$out" != *"$want_err"* ]]; then
    echo "FAIL $name: output lacks \"$want_err\""; ok=0
  fi
  if [ "$rc" -ne 0 ] && [ -z "$out" ]; then
    echo "FAIL $name: failed without a word"; ok=0
  fi
  if [ $ok = 1 ]; then echo "ok   $name"; else failures=$((failures + 1)); sed 's/^/  | /' <<<"$out"; fi
}

APT_OPTS="-o DPkg::Lock::Timeout=600"
MISSING="${ALL[*]:0:3}"
UPDATE="apt-get $APT_OPTS update -qq"
INSTALL="apt-get $APT_OPTS install -y -qq --no-install-recommends $MISSING"

run_case all-present all 0 yes "" "" 0 "" ""
run_case all-present-user all 1000 no "" "" 0 "" ""
run_case some-missing allbut3 0 yes "" "" 0 "$UPDATE
$INSTALL" "Installing: $MISSING"
run_case some-missing-sudo allbut3 1000 yes "" "" 0 "sudo
$UPDATE
sudo
$INSTALL" "Installed: $MISSING"
run_case no-sudo allbut3 1000 no "" "" 1 "" "sudo is not installed"
run_case apt-lock allbut3 0 yes install \
  "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (apt)" 1 \
  "$UPDATE
$INSTALL" "holds the apt lock"
run_case no-network allbut3 0 yes update \
  "W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org'" \
  1 "$UPDATE" "could not be reached"
run_case sudo-password allbut3 1000 yes update "sudo: a terminal is required to read the password" \
  1 "sudo
$UPDATE" "sudo needs a password"
run_case other-failure allbut3 0 yes install "E: Unable to locate package fonts-nanum" 1 \
  "$UPDATE
$INSTALL" "apt-get install failed"

if [ $failures -gt 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "all cases passed"
