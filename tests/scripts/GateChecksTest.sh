#!/usr/bin/env bash
# Runs scripts/check-format.sh, check-layers.sh and check-connects.sh on a small tree of
# their own (a git repository in a temporary folder) with one fault planted per
# case, and checks that each check fails on its fault, names it, and passes on
# the clean tree. The upward and sideways includes are also compiled as the
# build compiles them, with the library's layer view (cmake/LayerView.cmake) as
# include root: the compiler must refuse them too. The gate's own script
# (run-gate.sh) and scripts/build.sh are run on trees with stand-ins planted.
#   GateChecksTest.sh [path/to/scripts]
set -uo pipefail
SCRIPTS=${1:-$(cd "$(dirname "$0")/../.." && pwd)/scripts}
REPO=$(cd "$SCRIPTS/.." && pwd)
WORK=$(mktemp -d /tmp/salvenor-gatechecks.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0

# The scripts under test take their folders, database and settings from
# SALVENOR_* (and build.sh its build type from CMAKE_BUILD_TYPE). Whatever the
# caller set, the gate this runs inside included, would point them away from
# the planted tree: each case runs with only what it sets itself.
for v in $(compgen -v SALVENOR_) CMAKE_BUILD_TYPE; do unset "$v"; done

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

# view FOLDER SEES...: makes the layer view of FOLDER (seeing the folders SEES)
# in the tree's build folder, as a configuration of the build does.
view() {
  local folder=$1 out
  shift
  if ! out=$(cmake -DVIEW="$T/build/layers/$folder" -DSRC="$T/src" \
    -DLAYERS="$(IFS=';' && echo "$*;$folder")" -P "$REPO/cmake/LayerView.cmake" 2>&1); then
    echo "FAIL the layer view of $folder was not made"
    sed 's/^/  | /' <<<"$out"
    failures=$((failures + 1))
    return 1
  fi
}

# compiles NAME WANT_RC FOLDER FILE [WANT_TEXT...]: compiles src/FOLDER/FILE
# as the build does, where it is, with the view of FOLDER as the only include
# root; the exit status must be WANT_RC (0 compiles, 1 refused) and the
# compiler's output must hold every WANT_TEXT.
compiles() {
  local name=$1 want_rc=$2 folder=$3 file=$4 out rc ok=1
  shift 4
  mkdir -p "$T/build"
  out=$(cd "$T/build" && ${CXX:-c++} -std=c++20 -fsyntax-only -I "$T/build/layers/$folder" \
    "$T/src/$folder/$file" 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || rc=1
  if [ "$rc" -ne "$want_rc" ]; then echo "FAIL $name: compiler exit $rc, expected $want_rc"; ok=0; fi
  for want in "$@"; do
    if [[ "$out" != *"$want"* ]]; then echo "FAIL $name: compiler output lacks \"$want\""; ok=0; fi
  done
  if [ $ok = 1 ]; then echo "ok   $name"; else failures=$((failures + 1)); sed 's/^/  | /' <<<"$out"; fi
}

fresh clean
check format-clean check-format.sh 0 "6 files match"
check layers-clean check-layers.sh 0 "5 files keep the layering"
view core platform && compiles compile-clean-core 0 core Rule.cpp
view reports platform core && compiles compile-clean-reports 0 reports Report.cpp

# A new file nobody added to git yet is checked; an ignored one is not ours.
fresh untracked
printf 'int  New( ){return 1;}\n' >"$T/src/core/New.cpp"
mkdir -p "$T/src/generated" && printf 'int  Gen( ){return 1;}\n' >"$T/src/generated/Gen.cpp"
check format-untracked check-format.sh 1 "1 file(s) do not match" "src/core/New.cpp"

# A style file clang-format cannot read fails the check instead of passing it.
fresh badkey
printf 'NoSuchStyleKey: true\n' >>"$T/.clang-format"
check format-bad-style-key check-format.sh 1 "cannot use .clang-format" "unknown key 'NoSuchStyleKey'"

# A handler connected past the guard at its top, each named with its file,
# line and rule. What the rule allows passes: a window's own connect (in a
# class derived from Form through another), Form::connect, platform::Connect,
# QObject::connect where Connect is made, the socket's ::connect, and
# "connect(" in a comment or a text.
fresh connects
cp "$SCRIPTS/check-connects.sh" "$T/scripts/"
cat >"$T/src/platform/Forms.h" <<'EOF'
#pragma once
class Form : public QWidget {
  public:
    template <class... A>
    static auto connect(A&&... a) { return Connect(a...); }
};
EOF
cat >"$T/src/platform/Handlers.h" <<'EOF'
#pragma once
template <class S, class G, class R, class H>
auto Connect(S s, G g, R r, H h) { return QObject::connect(s, g, r, Guarded(h)); }
EOF
printf 'int Open(int fd) { return ::connect(fd, nullptr, 0); }\n' >"$T/src/platform/Net.cpp"
printf 'class BusinessForm : public platform::Form {};\n' >"$T/src/core/BusinessForm.h"
cat >"$T/src/slips/Slip.cpp" <<'EOF'
class SlipWindow final : public core::BusinessForm {
    void Hook() { connect(a, &A::b, this, [] {}); }
};

void SlipWindow::Load() {
    connect(btn, &QPushButton::clicked, this, [this] { Save("connect(", '"'); });
    platform::Form::connect(a, &A::b, this, [] {});
    platform::Connect(a, &A::b, this, [] {});  // never QObject::connect(a, b)
}
EOF
check connects-clean check-connects.sh 0 "files checked, every handler is connected through the guard"
cat >>"$T/src/slips/Slip.cpp" <<'EOF'

void SlipWindow::Watch() {
    struct Filter : QObject {
        void Hook() { connect(a, &A::b, this, [] {}); }
    };
    timer->connect(timer, &QTimer::timeout, this, [] {});
}
EOF
printf 'void Tick() {\n    QObject::connect(t, &QTimer::timeout, [] {});\n}\n' >"$T/src/core/Tick.cpp"
printf 'class Probe : public QObject {};\n\nvoid Probe::Start() { connect(a, &A::b, this, [] {}); }\n' \
  >"$T/src/reports/Report.cpp"
check connects-planted check-connects.sh 1 "4 connect(s) bypass the guard" \
  "src/core/Tick.cpp:2: QObject::connect bypasses the guard" \
  "src/reports/Report.cpp:3: connect( in Probe, which is no window" \
  "src/slips/Slip.cpp:13: connect( in Filter, which is no window" \
  "src/slips/Slip.cpp:15: timer->connect is QObject::connect"

# Upward and sideways includes, each named with its file, line and rule; the
# compiler refuses them too, naming the file under src/.
fresh upward
printf '#include "slips/Slip.h"\n' >>"$T/src/core/Rule.h"
printf '#include "reports/Report.h"\n' >>"$T/src/slips/Slip.cpp"
check layers-upward-and-sideways check-layers.sh 1 \
  "src/core/Rule.h:3: includes slips/Slip.h: core may not include slips (a higher layer)" \
  "src/slips/Slip.cpp:4: includes reports/Report.h: slips and reports never include each other"
printf '#pragma once\nint Report();\n' >"$T/src/reports/Report.h"
printf '#pragma once\nint Slip();\n' >"$T/src/slips/Slip.h"
view core platform && compiles compile-upward 1 core Rule.cpp "src/core/Rule.cpp:1" "slips/Slip.h"
view slips platform core && compiles compile-sideways 1 slips Slip.cpp "src/slips/Slip.cpp:4:"

# Relative and absolute includes: the compiler finds them (the including file
# is under src/), so the check alone stands against them, however deep.
fresh relative
printf '#pragma once\nint Slip();\n' >"$T/src/slips/Slip.h"
printf '#include "../slips/Slip.h"\n#include "../../src/slips/Slip.h"\n#include "%s/src/slips/Slip.h"\n' \
  "$T" >>"$T/src/reports/Report.cpp"
check layers-relative-and-absolute check-layers.sh 1 "3 include(s) break the layering" \
  "src/reports/Report.cpp:4: includes ../slips/Slip.h: name the file from src/" \
  "src/reports/Report.cpp:5: includes ../../src/slips/Slip.h: name the file from src/" \
  "src/reports/Report.cpp:6: includes $T/src/slips/Slip.h: an absolute path"

# A header added after the view was made is seen through it at once, and a
# sideways include from a file added later is still refused.
fresh added
printf '#pragma once\nint Slip();\n' >"$T/src/slips/Slip.h"
view reports platform core
printf '#pragma once\nint Later();\n' >"$T/src/core/Later.h"
printf '#include "core/Later.h"\n\nint L() { return Later(); }\n' >"$T/src/reports/Later.cpp"
compiles compile-header-added-later 0 reports Later.cpp
printf '#include "slips/Slip.h"\n' >"$T/src/reports/Sideways.cpp"
compiles compile-sideways-file-added-later 1 reports Sideways.cpp "src/reports/Sideways.cpp:1:"

# A build folder made before holds views laid out file by file (an older
# build), a link of a layer the library no longer sees and one into a tree
# that moved: the view made over it drops those links, not the files they
# point at, and hides nothing.
fresh stale
printf '#pragma once\nint Slip();\n' >"$T/src/slips/Slip.h"
old=$T/build/layers/reports
mkdir -p "$old/core" "$old/reports/deeper"
ln -s "$T/src/core/Rule.h" "$old/core/Rule.h"
ln -s "$T/src/reports/Report.cpp" "$old/reports/deeper/Report.cpp"
ln -s "$T/src/slips" "$old/slips"
ln -s "$WORK/moved/src/platform" "$old/platform"
view reports platform core
lost=$(cd "$T/src" && for f in core/Rule.h slips/Slip.h reports/Report.cpp; do [ -f "$f" ] || echo "$f"; done)
if [ -z "$lost" ]; then echo "ok   stale-view-keeps-sources"; else
  echo "FAIL stale-view-keeps-sources: lost $lost"; failures=$((failures + 1)); fi
printf '#pragma once\nint Later();\n' >"$T/src/core/Later.h"
printf '#include "core/Later.h"\n#include "core/Rule.h"\n#include "platform/Base.h"\n' \
  >"$T/src/reports/Later.cpp"
compiles compile-over-stale-view 0 reports Later.cpp
printf '#include "slips/Slip.h"\n' >>"$T/src/reports/Report.cpp"
compiles compile-sideways-over-stale-view 1 reports Report.cpp "src/reports/Report.cpp:4:"

# Inside platform, the grid's printing depends on the grid, not the other way.
fresh gridprint
mkdir -p "$T/src/platform/grid" "$T/src/platform/print"
printf '#pragma once\nint Sheet();\n' >"$T/src/platform/print/Sheet.h"
printf '#include "platform/print/Sheet.h"\n' >"$T/src/platform/grid/Grid.cpp"
check layers-grid-print check-layers.sh 1 \
  "src/platform/grid/Grid.cpp:1: includes platform/print/Sheet.h: platform/grid may not include platform/print"

# The gate reads the programs of its AddressSanitizer run for the sanitizer's
# checks, so their stand-ins are compiled programs: with the sanitizer (asan),
# without it (plain), or linked with its run time only (linked). Each runs the
# shell lines in the file beside it (PROGRAM.sh), with its own arguments, for
# what it prints and how it ends.
printf '%s\n' '#include <string>' '#include <unistd.h>' '#include <vector>' \
  'int main(int argc, char** argv) {' \
  '    std::string lines = std::string(argv[0]) + ".sh";' \
  '    std::vector<char*> args{const_cast<char*>("bash"), lines.data()};' \
  '    args.insert(args.end(), argv + 1, argv + argc);' '    args.push_back(nullptr);' \
  '    execv("/bin/bash", args.data());' '    return 127;' '}' >"$WORK/standin.cpp"
if ! { ${CXX:-c++} -fsanitize=address -o "$WORK/standin-asan" "$WORK/standin.cpp" &&
  ${CXX:-c++} -c -o "$WORK/standin.o" "$WORK/standin.cpp" &&
  ${CXX:-c++} -o "$WORK/standin-plain" "$WORK/standin.o" &&
  ${CXX:-c++} -fsanitize=address -o "$WORK/standin-linked" "$WORK/standin.o"; }; then
  echo "FAIL the stand-in test programs were not compiled"
  failures=$((failures + 1))
fi
# program PATH KIND LINES: a stand-in of KIND at PATH that runs the shell LINES.
program() {
  mkdir -p "$(dirname "$1")"
  cp "$WORK/standin-$2" "$1"
  printf '%s\n' "$3" >"$1.sh"
}
PASSES='echo "[  PASSED  ] 1 test."'

# A test program that crashes, leaving no failure lines behind, is named as
# failed with the last lines it wrote; the programs after it are still reported.
fresh crash
mkdir -p "$T/build/tests"
cp "$SCRIPTS/run-gate.sh" "$T/scripts/"
printf '#!/usr/bin/env bash\necho "[ RUN      ] Dies.Here"\nkill -SEGV $$\n' >"$T/build/tests/test_a"
printf '#!/usr/bin/env bash\necho "[  PASSED  ] 1 test."\n' >"$T/build/tests/test_b"
chmod +x "$T/build/tests/test_a" "$T/build/tests/test_b"
program "$T/build-asan/tests/asan_tests" asan "$PASSES"
SALVENOR_TEST_DB_HOST=127.0.0.1 SALVENOR_TEST_DB_PORT=1 SALVENOR_TEST_DB_USER=u \
  check gate-crashed-program run-gate.sh 1 "FAILED test_a (exit 139" "Dies.Here" \
  "ok     test_b" "ok     asan_tests VbFocus.ABoxDeletedInsideItsOwnCheckIsLeftAlone" \
  "ok     asan_tests HCText.AHostDeletingTheBoxInsideItsCheckIsSafe" \
  "test gate FAILED: test_a (seed"

# The tests run again under AddressSanitizer, each by its name: one whose
# filter matches nothing (renamed) and one that the sanitizer stops are named
# as failed.
fresh asan
mkdir -p "$T/build/tests" "$T/build-asan/tests"
cp "$SCRIPTS/run-gate.sh" "$T/scripts/"
printf '#!/usr/bin/env bash\necho "[  PASSED  ] 1 test."\n' >"$T/build/tests/test_b"
chmod +x "$T/build/tests/test_b"
program "$T/build-asan/tests/asan_tests" asan 'case "$*" in
  *--gtest_filter=VbFocus.ABoxDeletedInsideItsOwnCheckIsLeftAlone*) echo "[  PASSED  ] 0 tests." ;;
  *--gtest_filter=HCText.AHostDeletingTheBoxInsideItsCheckIsSafe*)
    echo "==7==ERROR: AddressSanitizer: heap-use-after-free"; exit 1 ;;
  *) echo "[  PASSED  ] 1 test." ;;
esac'
SALVENOR_TEST_DB_HOST=127.0.0.1 SALVENOR_TEST_DB_PORT=1 SALVENOR_TEST_DB_USER=u \
  check gate-asan run-gate.sh 1 "ok     test_b" \
  "FAILED asan_tests VbFocus.ABoxDeletedInsideItsOwnCheckIsLeftAlone (exit 0)" \
  "FAILED asan_tests HCText.AHostDeletingTheBoxInsideItsCheckIsSafe (exit 1)" \
  "heap-use-after-free" "test gate FAILED: asan"

# The program of that run built without the sanitizer's checks passes its
# tests and proves nothing: each of them is named as failed, whether the
# program has none of the sanitizer or only its run time.
for kind in plain linked; do
  fresh "asan-$kind"
  mkdir -p "$T/build/tests"
  cp "$SCRIPTS/run-gate.sh" "$T/scripts/"
  printf '#!/usr/bin/env bash\necho "[  PASSED  ] 1 test."\n' >"$T/build/tests/test_b"
  chmod +x "$T/build/tests/test_b"
  program "$T/build-asan/tests/asan_tests" "$kind" "$PASSES"
  SALVENOR_TEST_DB_HOST=127.0.0.1 SALVENOR_TEST_DB_PORT=1 SALVENOR_TEST_DB_USER=u \
    check "gate-asan-program-$kind" run-gate.sh 1 \
    "FAILED asan_tests VbFocus.ABoxDeletedInsideItsOwnCheckIsLeftAlone: $T/build-asan/tests/asan_tests was built without AddressSanitizer" \
    "FAILED asan_tests HCText.AHostDeletingTheBoxInsideItsCheckIsSafe: $T/build-asan/tests/asan_tests was built without AddressSanitizer" \
    "test gate FAILED: asan VbFocus.ABoxDeletedInsideItsOwnCheckIsLeftAlone asan HCText.AHostDeletingTheBoxInsideItsCheckIsSafe (seed"
done

# build.sh configures a build folder again when its cache has the other
# sanitizer setting than the one asked for, naming the one asked for (the
# cache would keep an ON otherwise); a folder that agrees is only built. A
# stand-in cmake on PATH notes its calls.
fresh build
cp "$SCRIPTS/build.sh" "$T/scripts/"
mkdir -p "$T/bin" "$T/build"
printf '#!/usr/bin/env bash\necho "$*" >>"%s/cmake.log"\n' "$T" >"$T/bin/cmake"
chmod +x "$T/bin/cmake"
# configures NAME CACHED ASKED WANT: build/ was configured with SALVENOR_ASAN
# CACHED (ON or OFF) and is built with SALVENOR_ASAN=ASKED (empty: not set);
# WANT is the -DSALVENOR_ASAN=... its configuration must pass, or none.
configures() {
  local name=$1 cached=$2 asked=$3 want=$4 out rc configure ok=1 asan=(-u SALVENOR_ASAN)
  [ -n "$asked" ] && asan=(SALVENOR_ASAN="$asked")
  printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nSALVENOR_BENCH:BOOL=OFF\nSALVENOR_ASAN:BOOL=%s\n' \
    "$cached" >"$T/build/CMakeCache.txt"
  : >"$T/build/Makefile"
  : >"$T/cmake.log"
  out=$(cd "$T" && env "${asan[@]}" PATH="$T/bin:$PATH" bash scripts/build.sh 2>&1)
  rc=$?
  configure=$(grep -v '^--build ' "$T/cmake.log")
  if [ "$rc" -ne 0 ]; then echo "FAIL $name: exit $rc"; ok=0; fi
  if [ "$want" = none ] && [ -n "$configure" ]; then
    echo "FAIL $name: configured again"; ok=0
  elif [ "$want" != none ] && [[ " $configure " != *" -B build "*" $want "* ]]; then
    echo "FAIL $name: build/ not configured with $want"; ok=0
  fi
  if ! grep -q '^--build build ' "$T/cmake.log"; then echo "FAIL $name: build/ not built"; ok=0; fi
  if [ $ok = 1 ]; then echo "ok   $name"; else
    failures=$((failures + 1))
    sed 's/^/  | /' <<<"$out"
    sed 's/^/  | cmake /' "$T/cmake.log"
  fi
}
#          case                                 cache asked wanted
configures build-plain-folder-asked-for-asan    OFF   1     -DSALVENOR_ASAN=ON
configures build-asan-folder-asked-for-plain    ON    ""    -DSALVENOR_ASAN=OFF
configures build-asan-folder-asked-for-asan     ON    1     none
configures build-plain-folder-asked-for-plain   OFF   ""    none

# A target that a CMake file added after its build folder was configured is
# built when named: that folder's makefiles know no such target until the
# build system is checked, which configures the folder again. A real cmake
# builds a stand-in project whose cache build.sh takes as configured.
name=build-target-added-since-configured
fresh "$name"
cp "$SCRIPTS/build.sh" "$T/scripts/"
cat >"$T/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(standin NONE)
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
option(SALVENOR_BENCH "" OFF)
option(SALVENOR_ASAN "" OFF)
add_custom_target(old ALL COMMAND ${CMAKE_COMMAND} -E touch old.made)
EOF
if ! out=$(cd "$T" && bash scripts/build.sh 2>&1) || [ ! -f "$T/build/old.made" ] ||
  ! grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$T/build/CMakeCache.txt" ||
  ! grep -qx 'SALVENOR_BENCH:BOOL=OFF' "$T/build/CMakeCache.txt" ||
  ! grep -qx 'SALVENOR_ASAN:BOOL=OFF' "$T/build/CMakeCache.txt"; then
  # A folder build.sh configures again itself would find the new target anyway.
  echo "FAIL $name: the stand-in was not built into a folder build.sh takes as configured"
  failures=$((failures + 1))
  sed 's/^/  | /' <<<"$out"
else
  echo 'add_custom_target(new COMMAND ${CMAKE_COMMAND} -E touch new.made)' >>"$T/CMakeLists.txt"
  out=$(cd "$T" && bash scripts/build.sh new 2>&1)
  rc=$?
  if [ "$rc" -eq 0 ] && [ -f "$T/build/new.made" ]; then echo "ok   $name"; else
    echo "FAIL $name: exit $rc, expected 0 and target new built"
    failures=$((failures + 1))
    sed 's/^/  | /' <<<"$out"
  fi
fi

if [ $failures -gt 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "all cases passed"
