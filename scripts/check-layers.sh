#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer it must not see,
# naming the file, the line and the rule it breaks (docs/architecture.md, "Layers"):
#   platform -> core -> shell -> controls -> printing -> masterdata | slips | reports -> app
# A file sees its own folder and the folders before it; masterdata, slips and
# reports stand side by side and never include each other. tests/ and bench/
# may include anything. An include names its file from src/ ("layer/file"),
# never by a path relative to the including file ("../slips/x.h") nor by an
# absolute one. Inside platform, the grid's printing (platform/print) depends
# on the grid (platform/grid), never the other way.
# The compiler refuses an upward or sideways "layer/file" include too (a
# library's include root holds only the layers it sees, cmake/LayerView.cmake),
# but it finds a relative or an absolute one, and it cannot keep the rule
# inside platform, one library: only this check refuses those. It names every
# fault at once, with the rule, without a build.
# The gate runs this (ctest label "script").
#   check-layers.sh [ROOT]   (default: the tree this script is in)
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$ROOT"

declare -A RANK=([platform]=0 [core]=1 [shell]=2 [controls]=3 [printing]=4
                 [masterdata]=5 [slips]=5 [reports]=5 [app]=6)

if [ ! -d src ]; then
  echo "check-layers: no src/ folder in $ROOT" >&2
  exit 1
fi

mapfile -d '' -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0 | sort -z)
checked=0
faults=()
for file in "${files[@]}"; do
  layer=${file#src/}
  layer=${layer%%/*}
  if [ -z "${RANK[$layer]:-}" ]; then
    faults+=("$file: folder src/$layer is no layer (add it to the list in scripts/check-layers.sh)")
  else
    checked=$((checked + 1))
  fi
done
# Every "#include "x/..."" or "#include <x/...>" (any spacing after the #) of
# every file, one awk run: file:line:target.
while IFS=: read -r file line target; do
  layer=${file#src/}
  layer=${layer%%/*}
  own=${RANK[$layer]:-}
  if [[ "$target" == /* ]]; then
    faults+=("$file:$line: includes $target: an absolute path; name the file from src/ (layer/file)")
    continue
  fi
  if [[ "$target" =~ (^|/)\.\.?(/|$) ]]; then
    faults+=("$file:$line: includes $target: name the file from src/ (layer/file), not relative to $file")
    continue
  fi
  if [[ "$file" == src/platform/grid/* && "$target" == platform/print/* ]]; then
    faults+=("$file:$line: includes $target: platform/grid may not include platform/print (print depends on grid)")
    continue
  fi
  seen=${target%%/*}
  [ -n "$seen" ] || continue
  rank=${RANK[$seen]:-}
  [ -n "$own" ] && [ -n "$rank" ] && [ "$seen" != "$layer" ] || continue
  if [ "$rank" -gt "$own" ]; then
    faults+=("$file:$line: includes $target: $layer may not include $seen (a higher layer)")
  elif [ "$rank" -eq "$own" ]; then
    faults+=("$file:$line: includes $target: $layer and $seen never include each other")
  fi
done < <([ ${#files[@]} -eq 0 ] || awk '/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/ {
           t = $0; sub(/^[^"<]*["<]/, "", t); sub(/[">].*/, "", t); print FILENAME ":" FNR ":" t }' "${files[@]}")

if [ ${#faults[@]} -gt 0 ]; then
  echo "check-layers: ${#faults[@]} include(s) break the layering:" >&2
  printf '  %s\n' "${faults[@]}" >&2
  exit 1
fi
if [ "$checked" -eq 0 ]; then
  echo "check-layers: no source files under $ROOT/src" >&2
  exit 1
fi
echo "check-layers: $checked files keep the layering"
