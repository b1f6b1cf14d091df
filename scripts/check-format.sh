#!/usr/bin/env bash
# Fails when a C++ source under src/, tests/ or bench/ (in git or new, not yet
# added) does not match .clang-format, naming each file and the command that
# mends it, and when clang-format itself fails (a style file it cannot read).
# The gate runs this (ctest label "script"); the formatter is Debian 12's
# clang-format (14), which scripts/install-deps.sh installs.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
CF=${CLANG_FORMAT:-clang-format}
if ! command -v "$CF" >/dev/null 2>&1; then
  echo "check-format: $CF not found." >&2
  echo "  Install it: bash scripts/install-deps.sh (or apt-get install clang-format)" >&2
  exit 1
fi
# Every C++ file of the tree: those in git and new ones not added yet (what
# .gitignore leaves out is not ours); a file deleted but not yet committed is gone.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' | sort -u)
  files=()
  for f in "${listed[@]}"; do [ -f "$f" ] && files+=("$f"); done
else
  mapfile -t files < <(find src tests bench \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files found under src/, tests/ or bench/ of $ROOT" >&2
  exit 1
fi
# A style file clang-format cannot read makes every file "fail" or, worse, look
# fine: read it once first and stop with clang-format's own words.
if ! style_err=$("$CF" --style=file --dump-config --assume-filename="$ROOT/src/x.cpp" 2>&1 >/dev/null) ||
   [ -n "$style_err" ]; then
  echo "check-format: clang-format cannot use .clang-format:" >&2
  printf '%s\n' "$style_err" | sed 's/^/  /' >&2
  exit 1
fi
# One formatter run over all files; its complaints name each file first.
set +e
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 -P "$(nproc)" "$CF" --dry-run --Werror 2>&1)
rc=$?
set -e
violation='^\([^: ]*\.\(cpp\|h\)\):[0-9]*:[0-9]*: error: code should be clang-formatted'
mapfile -t bad < <(printf '%s\n' "$out" | sed -n "s/$violation.*/\\1/p" | sort -u)
# Anything else clang-format reports (a file it cannot read, a crash) is a
# failure of the check itself, never a pass.
mapfile -t other < <(printf '%s\n' "$out" | grep -v -e "$violation" |
  grep -E '^([^ ]+:[0-9]+:[0-9]+: )?(error|fatal error|warning):|^(Error|LLVM ERROR)|^No such file' || true)
if [ ${#other[@]} -gt 0 ] || { [ "$rc" -ne 0 ] && [ ${#bad[@]} -eq 0 ]; } ||
   { [ "$rc" -ne 0 ] && [ "$rc" -ne 123 ]; }; then
  echo "check-format: clang-format failed (exit status $rc):" >&2
  printf '%s\n' "${other[@]:-$out}" | head -20 | sed 's/^/  /' >&2
  exit 1
fi
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: ${#bad[@]} file(s) do not match .clang-format:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "  Mend them: $CF -i ${bad[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
