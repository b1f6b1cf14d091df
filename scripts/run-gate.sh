#!/usr/bin/env bash
# The test gate, run inside scripts/with-testdb.sh (./test.sh does that):
#  - every test program runs once as a whole, in shuffled order, several
#    programs at a time; the seed is printed and SALVENOR_TEST_SEED=<seed>
#    replays the same order;
#  - a skipped test fails its program (the test database is there);
#  - the tests that are not test programs (the set-up scripts' tests) run
#    through ctest;
#  - the few tests that need AddressSanitizer run again in its build.
# Exit 0 only when all of it passed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${SALVENOR_BUILD_DIR:-build}
case $BUILD_DIR in /*) ;; *) BUILD_DIR=$ROOT/$BUILD_DIR ;; esac

for v in HOST PORT USER; do
  name=SALVENOR_TEST_DB_$v
  if [ -z "${!name:-}" ]; then
    echo "test gate: $name is not set: the gate needs the test database." >&2
    echo "  Run ./test.sh (it starts a private server), or: bash scripts/with-testdb.sh bash scripts/run-gate.sh" >&2
    exit 1
  fi
done
export QT_QPA_PLATFORM=offscreen

SEED=${SALVENOR_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
JOBS=${SALVENOR_TEST_JOBS:-$(nproc)}
# The longest programs first, so the short ones fill the gaps at the end.
ORDER=(test_slips test_reports test_masterdata test_printing test_shell test_controls test_core test_platform)
programs=()
for p in "${ORDER[@]}"; do [ -x "$BUILD_DIR/tests/$p" ] && programs+=("$p"); done
for f in "$BUILD_DIR"/tests/test_*; do
  p=$(basename "$f")
  [[ $p =~ ^test_[A-Za-z0-9_]+$ ]] && [ -f "$f" ] && [ -x "$f" ] && [[ " ${programs[*]} " != *" $p "* ]] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "test gate: no test programs in $BUILD_DIR/tests: build first (bash scripts/build.sh)." >&2
  exit 1
fi

LOGS=$(mktemp -d /tmp/salvenor-gate.XXXXXX)
echo "test gate: ${#programs[@]} test programs, each whole and shuffled (seed $SEED), $JOBS at a time"
echo "  replay the order: SALVENOR_TEST_SEED=$SEED ./test.sh"
start=$SECONDS
declare -A pid_of
running=0
run_one() {
  local p=$1
  local t0=$SECONDS
  set +e
  timeout --kill-after=30 "${SALVENOR_TEST_TIMEOUT:-1800}" \
    "$BUILD_DIR/tests/$p" --gtest_shuffle --gtest_random_seed="$SEED" >"$LOGS/$p.log" 2>&1
  local rc=$?
  set -e
  echo "$rc $((SECONDS - t0))" >"$LOGS/$p.rc"
}
for p in "${programs[@]}"; do
  while [ "$running" -ge "$JOBS" ]; do wait -n || true; running=$((running - 1)); done
  run_one "$p" &
  running=$((running + 1))
done
wait || true

failed=()
for p in "${programs[@]}"; do
  read -r rc secs <"$LOGS/$p.rc" || { rc=99; secs=?; }
  summary=$(grep -E '^\[  PASSED  \]|tests? ran\.' "$LOGS/$p.log" | tail -2 | tr '\n' ' ' || true)
  if [ "$rc" = 0 ]; then
    echo "  ok     $p (${secs}s) $summary"
  else
    failed+=("$p")
    echo "  FAILED $p (exit $rc, ${secs}s)"
    # A program that crashed has no failure lines: the last lines of its output
    # say where it stopped (and grep finding nothing must not end the gate).
    if grep -q -E '^\[  FAILED  \]|: Failure$' "$LOGS/$p.log"; then
      grep -E -A3 '^\[  FAILED  \]|: Failure$' "$LOGS/$p.log" | head -40 | sed 's/^/         /' || true
    else
      tail -5 "$LOGS/$p.log" | sed 's/^/         /' || true
    fi
    [ "$rc" = 124 ] && echo "         (stopped after ${SALVENOR_TEST_TIMEOUT:-1800}s)"
    echo "         full output: $LOGS/$p.log"
    echo "         replay: bash scripts/with-testdb.sh $BUILD_DIR/tests/$p --gtest_shuffle --gtest_random_seed=$SEED"
  fi
done

# A box deleted inside its own leave check: a write into its freed memory goes
# unseen in the ordinary build, so these tests run again in the AddressSanitizer
# build (test.sh makes it), in a program made of just them (asan_tests,
# tests/CMakeLists.txt). Each must report exactly one test passed, so a
# renamed test cannot leave its filter matching nothing.
ASAN_DIR=${SALVENOR_ASAN_BUILD_DIR:-$BUILD_DIR-asan}
case $ASAN_DIR in /*) ;; *) ASAN_DIR=$ROOT/$ASAN_DIR ;; esac
ASAN_TESTS=("asan_tests VbFocus.ABoxDeletedInsideItsOwnCheckIsLeftAlone"
            "asan_tests HCText.AHostDeletingTheBoxInsideItsCheckIsSafe")
# A program built without the sanitizer passes these tests too and proves
# nothing, so each must carry its checks. GCC 12 links its run time
# (libasan.so.8) as a shared library, so every check compiled into the code
# calls an __asan_report_load*/store* function that the loader resolves: the
# name stands in the dynamic symbol table, which stripping keeps. The run
# time alone (a libasan dependency, or __asan_init, which the link adds even
# when nothing was compiled with the sanitizer) does not show the checks.
# readelf comes with the linker (binutils) that made the program.
has_asan_checks() {
  local syms
  syms=$(readelf --dyn-syms -W "$1" 2>&1) || return 1
  grep -qE ' __asan_report_(load|store)' <<<"$syms"
}
echo "test gate: under AddressSanitizer ($ASAN_DIR)"
for entry in "${ASAN_TESTS[@]}"; do
  read -r p t <<<"$entry"
  log=$LOGS/asan-$p-$t.log
  if [ ! -x "$ASAN_DIR/tests/$p" ]; then
    failed+=("asan $t")
    echo "  FAILED $t: no $ASAN_DIR/tests/$p (./test.sh builds it:" \
         "SALVENOR_ASAN=1 SALVENOR_BUILD_DIR=$ASAN_DIR bash scripts/build.sh $p)"
    continue
  fi
  if ! has_asan_checks "$ASAN_DIR/tests/$p"; then
    failed+=("asan $t")
    echo "  FAILED $p $t: $ASAN_DIR/tests/$p was built without AddressSanitizer" \
         "(no __asan_report_ check in it; ./test.sh builds it again with it:" \
         "SALVENOR_ASAN=1 SALVENOR_BUILD_DIR=$ASAN_DIR bash scripts/build.sh $p)"
    continue
  fi
  set +e
  # Leaks are not what these tests look for, and the test windows of a whole
  # program outlive it on purpose.
  ASAN_OPTIONS=detect_leaks=0 timeout --kill-after=30 300 \
    "$ASAN_DIR/tests/$p" --gtest_filter="$t" >"$log" 2>&1
  rc=$?
  set -e
  if [ "$rc" = 0 ] && grep -qx '\[  PASSED  \] 1 test\.' "$log"; then
    echo "  ok     $p $t"
  else
    failed+=("asan $t")
    echo "  FAILED $p $t (exit $rc)"
    { grep -E -A12 '^==[0-9]+==ERROR' "$log" || tail -8 "$log"; } | head -30 | sed 's/^/         /' || true
    echo "         full output: $log"
  fi
done

echo "test gate: scripts' tests (ctest -L script)"
if ! ctest --test-dir "$BUILD_DIR" -L script --output-on-failure --timeout 300; then
  failed+=("ctest -L script")
fi

echo "test gate: $((SECONDS - start))s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test gate FAILED: ${failed[*]} (seed $SEED)" >&2
  exit 1
fi
rm -rf "$LOGS"
echo "test gate passed"
