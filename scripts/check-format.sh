#!/usr/bin/env bash
# Fails when a C++ source under src/, tests/ or bench/ does not match
# .clang-format, naming each file and the command that mends it.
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
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
else
  mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
# One formatter run over all files; its complaints name each file first.
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 -P "$(nproc)" "$CF" --dry-run --Werror 2>&1 || true)
mapfile -t bad < <(printf '%s\n' "$out" | sed -n 's/^\([^: ]*\.\(cpp\|h\)\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: ${#bad[@]} file(s) do not match .clang-format:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "  Mend them: $CF -i ${bad[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
