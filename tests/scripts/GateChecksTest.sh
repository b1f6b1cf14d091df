#!/usr/bin/env bash
# Runs scripts/check-format.sh and scripts/check-layers.sh on a small tree of
# their own (a git repository in a temporary folder) with one fault planted per
# case, and checks that each check fails on its fault, names it, and passes on
# the clean tree. The layer faults are also compiled as the build compiles
# them, through the library's layer view (cmake/LayerView.cmake): the compiler
# must refuse them too.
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

# compiles NAME WANT_RC FOLDER FILE SEES...: makes the layer view of FOLDER
# (seeing the folders SEES) in the tree's build folder as the build does, and
# compiles src/FOLDER/FILE through it with the project's compiler; the exit
# status must be WANT_RC (0 compiles, 1 refused).
compiles() {
  local name=$1 want_rc=$2 folder=$3 file=$4
  shift 4
  local view=$T/build/layers/$folder layers out rc
  layers=$(IFS=';' && echo "$*;$folder")
  if ! out=$(cmake -DVIEW="$view" -DSRC="$T/src" -DLAYERS="$layers" \
    -P "$REPO/cmake/LayerView.cmake" 2>&1); then
    echo "FAIL $name: the layer view was not made"
    sed 's/^/  | /' <<<"$out"
    failures=$((failures + 1))
    return
  fi
  out=$(cd "$view" && ${CXX:-c++} -std=c++20 -fsyntax-only -I "$view" "$view/$folder/$file" 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || rc=1
  if [ "$rc" -eq "$want_rc" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: compiler exit $rc, expected $want_rc"
    sed 's/^/  | /' <<<"$out"
    failures=$((failures + 1))
  fi
}

fresh clean
check format-clean check-format.sh 0 "6 files match"
check layers-clean check-layers.sh 0 "5 files keep the layering"
compiles compile-clean-core 0 core Rule.cpp platform
compiles compile-clean-reports 0 reports Report.cpp platform core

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
printf '#pragma once\nint Report();\n' >"$T/src/reports/Report.h"
printf '#pragma once\nint Slip();\n' >"$T/src/slips/Slip.h"
compiles compile-upward 1 core Rule.cpp platform
compiles compile-sideways 1 slips Slip.cpp platform core

# A relative include that leaves its layer's folder: named by the check, and
# ".." from a file of the view stays in the view, where the file is not.
fresh relative
printf '#pragma once\nint Slip();\n' >"$T/src/slips/Slip.h"
compiles compile-relative-before 0 reports Report.cpp platform core
printf '#include "../slips/Slip.h"\n' >>"$T/src/reports/Report.cpp"
check layers-relative check-layers.sh 1 \
  "src/reports/Report.cpp:4: includes ../slips/Slip.h: name the file from src/"
compiles compile-relative 1 reports Report.cpp platform core
# The same include seen from a file the view did not hold before: a file added later.
printf '#include "../slips/Slip.h"\n' >"$T/src/reports/Later.cpp"
compiles compile-relative-new-file 1 reports Later.cpp platform core

# Inside platform, the grid's printing depends on the grid, not the other way.
fresh gridprint
mkdir -p "$T/src/platform/grid" "$T/src/platform/print"
printf '#pragma once\nint Sheet();\n' >"$T/src/platform/print/Sheet.h"
printf '#include "platform/print/Sheet.h"\n' >"$T/src/platform/grid/Grid.cpp"
check layers-grid-print check-layers.sh 1 \
  "src/platform/grid/Grid.cpp:1: includes platform/print/Sheet.h: platform/grid may not include platform/print"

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
