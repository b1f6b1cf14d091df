#!/usr/bin/env bash
# Runs scripts/check-format.sh and scripts/check-layers.sh on a small tree of
# their own (a git repository in a temporary folder) with one fault planted per
# case, and checks that each check fails on its fault, names it, and passes on
# the clean tree.
#   GateChecksTest.sh [path/to/scripts]
set -uo pipefail
SCRIPTS=${1:-$(cd "$(dirname "$0")/../.." && pwd)/scripts}
REPO=$(cd "$SCRIPTS/.." && pwd)
WORK=$(mktemp -d /tmp/salvenor-gatechecks.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0

# A clean tree: the project's style file, one file per layer kind, includes
# that go downwards only, everything formatted and added to git.
make_tree() {
  local t=$1
  mkdir -p "$t/scripts" "$t/src/platform" "$t/src/core" "$t/src/slips" "$t/src/reports" "$t/tests"
  cp "$SCRIPTS/check-format.sh" "$SCRIPTS/check-layers.sh" "$t/scripts/"
  cp "$REPO/.clang-format" "$t/"
  printf '/src/generated/\n' >"$t/.gitignore"
  printf '#pragma once\nint Base();\n' >"$t/src/platform/Base.h"
  printf '#include "core/Rule.h"\n\n#include "platform/Base.h"\n\nint Rule() { return Base(); }\n' \
    >"$t/src/core/Rule.cpp"
  printf '#pragma once\nint Rule();\n' >"$t/src/core/Rule.h"
  printf '#include "core/Rule.h"\n\nint Slip() { return Rule(); }\n' >"$t/src/slips/Slip.cpp"
  printf '#include "platform/Base.h"\n\nint Report() { return Base(); }\n' >"$t/src/reports/Report.cpp"
  printf '#include "reports/Report.h"\n#include "slips/Slip.h"\n\nint T() { return 0; }\n' \
    >"$t/tests/AnyTest.cpp"
  git -C "$t" init -q && git -C "$t" add -A
}

# check NAME SCRIPT WANT_RC WANT_TEXT...: runs the tree's copy of SCRIPT; the
# exit status must be WANT_RC and the output must hold every WANT_TEXT.
check() {
  local name=$1 script=$2 want_rc=$3
  shift 3
  local out rc ok=1
  out=$(cd "$T" && bash "scripts/$script" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want_rc" ]; then echo "FAIL $name: exit $rc, expected $want_rc"; ok=0; fi
  for want in "$@"; do
    if [[ "$out" != *"$want"* ]]; then echo "FAIL $name: output lacks \"$want\""; ok=0; fi
  done
  if [ $ok = 1 ]; then echo "ok   $name"; else failures=$((failures + 1)); sed 's/^/  | /' <<<"$out"; fi
}

fresh() { T=$WORK/$1; make_tree "$T"; }

fresh clean
check format-clean check-format.sh 0 "6 files match"
check layers-clean check-layers.sh 0 "5 files keep the layering"

# A new file nobody added to git yet is checked; an ignored one is not ours.
fresh untracked
printf 'int  New( ){return 1;}\n' >"$T/src/core/New.cpp"
mkdir -p "$T/src/generated" && printf 'int  Gen( ){return 1;}\n' >"$T/src/generated/Gen.cpp"
check format-untracked check-format.sh 1 "1 file(s) do not match" "src/core/New.cpp"

# A style file clang-format cannot read fails the check instead of passing it.
fresh badkey
printf 'NoSuchStyleKey: true\n' >>"$T/.clang-format"
check format-bad-style-key check-format.sh 1 "cannot use .clang-format" "unknown key 'NoSuchStyleKey'"

# Upward and sideways includes, each named with its file, line and rule.
fresh upward
printf '#include "slips/Slip.h"\n' >>"$T/src/core/Rule.h"
printf '#include "reports/Report.h"\n' >>"$T/src/slips/Slip.cpp"
check layers-upward-and-sideways check-layers.sh 1 \
  "src/core/Rule.h:3: includes slips/Slip.h: core may not include slips (a higher layer)" \
  "src/slips/Slip.cpp:4: includes reports/Report.h: slips and reports never include each other"

# A test program that crashes, leaving no failure lines behind, is named as
# failed with the last lines it wrote; the programs after it are still reported.
fresh crash
mkdir -p "$T/build/tests"
cp "$SCRIPTS/run-gate.sh" "$T/scripts/"
printf '#!/usr/bin/env bash\necho "[ RUN      ] Dies.Here"\nkill -SEGV $$\n' >"$T/build/tests/test_a"
printf '#!/usr/bin/env bash\necho "[  PASSED  ] 1 test."\n' >"$T/build/tests/test_b"
chmod +x "$T/build/tests/test_a" "$T/build/tests/test_b"
SALVENOR_TEST_DB_HOST=127.0.0.1 SALVENOR_TEST_DB_PORT=1 SALVENOR_TEST_DB_USER=u \
  check gate-crashed-program run-gate.sh 1 "FAILED test_a (exit 139" "Dies.Here" \
  "ok     test_b" "test gate FAILED: test_a"

if [ $failures -gt 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "all cases passed"
