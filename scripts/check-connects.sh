#!/usr/bin/env bash
# Fails when a file under src/ connects a handler to a signal past the guard
# at the handler's top, naming the file, the line and the rule it breaks
# (docs/architecture.md, "Errors": a handler of a signal is connected with
# platform::Connect, which catches a failure at the handler's top; inside a
# window `connect` is that one, platform::Form::connect).
# Allowed:
#   - platform::Connect (any spelling of Connect) and Form::connect;
#   - an unqualified connect(...) inside a member of a class derived from
#     platform::Form, where it is Form::connect (the classes are read from the
#     class heads under src/, "class X : public Y");
#   - QObject::connect in src/platform/Handlers.h, the implementation of
#     platform::Connect;
#   - ::connect(...) with nothing before the "::": the socket call of the C
#     library, no signal.
# Refused: QObject::connect (or any X::connect but Form::connect),
# obj.connect / obj->connect, and an unqualified connect(...) anywhere else
# (there it is QObject::connect). Comments and string literals are skipped.
# The gate runs this (ctest label "script").
#   check-connects.sh [ROOT]   (default: the tree this script is in)
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$ROOT"

if [ ! -d src ]; then
  echo "check-connects: no src/ folder in $ROOT" >&2
  exit 1
fi
mapfile -d '' -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-connects: no source files under $ROOT/src" >&2
  exit 1
fi

# Two passes over the files: the first reads every class head and its bases,
# the second follows the class whose member each line is in and checks every
# connect( it holds.
faults=$(awk -v impl="src/platform/Handlers.h" '
# The line without comments, string and character literals (block comments
# may span lines: "inblock" carries over).
function clean(s,    out, i, c, n, q, e) {
  if (!inblock && s !~ /["\047\/]/) return s
  out = ""; n = length(s); i = 1
  while (i <= n) {
    c = substr(s, i, 1)
    if (inblock) {
      e = index(substr(s, i), "*/")
      if (!e) return out
      inblock = 0; i += e + 1; continue
    }
    if (substr(s, i, 2) == "//") return out
    if (substr(s, i, 2) == "/*") { inblock = 1; i += 2; continue }
    if (substr(s, i, 3) == "R\"(") {
      e = index(substr(s, i + 3), ")\"")
      if (!e) return out
      out = out "\"\""; i += e + 4; continue
    }
    if (c == "\"" || (c == "\047" && (i == 1 || substr(s, i - 1, 1) !~ /[A-Za-z0-9_]/))) {
      q = c; i++
      while (i <= n && substr(s, i, 1) != q) { if (substr(s, i, 1) == "\\") i++; i++ }
      out = out q q; i++; continue
    }
    out = out c; i++
  }
  return out
}
function isform(name,    b, k, parts, found) {
  if (name == "Form") return 1
  if (!(name in bases) || (name in visiting)) return 0
  visiting[name] = 1; found = 0
  k = split(bases[name], parts, " ")
  for (b = 1; b <= k; b++) if (isform(parts[b])) { found = 1; break }
  delete visiting[name]
  return found
}
function fault(msg) { printf "%s:%d: %s\n", FILENAME, FNR, msg }
FNR == 1 { inblock = 0; ctx = ""; incls = 0; depth = 0 }
pass == 1 {
  line = clean($0)
  if (match(line, /^[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^;]*:[ \t]*(public|protected|private)/)) {
    head = line; sub(/^[ \t]*(class|struct)[ \t]+/, "", head)
    name = head; sub(/[^A-Za-z0-9_].*/, "", name)
    list = head; sub(/^[^:]*:/, "", list); sub(/\{.*/, "", list)
    gsub(/<[^>]*>/, "", list); gsub(/(public|protected|private|virtual)/, "", list)
    k = split(list, parts, ",")
    for (j = 1; j <= k; j++) {
      b = parts[j]; gsub(/[ \t]/, "", b); sub(/.*::/, "", b)
      if (b != "") bases[name] = bases[name] " " b
    }
  }
  next
}
{
  line = clean($0)
  indent = match(line, /[^ \t]/) ? RSTART - 1 : -1
  # A closing brace ends the nested classes opened at its indentation or deeper;
  # at column 0 it ends the class or function the lines were in.
  if (line ~ /^[ \t]*\}/) {
    while (depth > 0 && nind[depth] >= indent) depth--
    if (indent == 0) { ctx = ""; incls = 0 }
  }
  if (match(line, /^[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*/) && line !~ /;[ \t]*$/) {
    name = line; sub(/^[ \t]*(class|struct)[ \t]+/, "", name); sub(/[^A-Za-z0-9_].*/, "", name)
    if (indent == 0) { ctx = name; incls = 1 }
    else { depth++; nind[depth] = indent; nname[depth] = name }
  } else if (indent == 0 && line ~ /^[A-Za-z_~]/ &&
             line !~ /^(namespace|template|using|enum|typedef|extern|static_assert|#)/) {
    # A definition at column 0 starts here (its head may go on over lines):
    # the class before the last "::" of its name, or none for a free function.
    if (line ~ /\(/) {
      head = line; sub(/\(.*/, "", head); sub(/[ \t]+$/, "", head)
      if (head ~ /[A-Za-z0-9_]+::~?[A-Za-z_][A-Za-z0-9_]*$/) {
        sub(/::~?[A-Za-z_][A-Za-z0-9_]*$/, "", head); sub(/.*[^A-Za-z0-9_]/, "", head)
        ctx = head
      } else {
        ctx = ""
      }
      incls = 1
    }
  }
  rest = line
  while (match(rest, /[A-Za-z0-9_:.>-]*connect[ \t]*\(/)) {
    call = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
    sub(/[ \t]*\($/, "", call)
    if (call ~ /[A-Za-z0-9_]connect$/ && call !~ /(::|\.|->)connect$/) continue  # disconnect, ...
    if (call ~ /(^|[^A-Za-z0-9_])Form::connect$/) continue
    if (call == "::connect") continue
    if (call ~ /::connect$/) {
      if (FILENAME == impl && call ~ /(^|[^A-Za-z0-9_])QObject::connect$/) continue
      fault(call " bypasses the guard at the handler top: connect with platform::Connect (in a window, connect)")
      continue
    }
    if (call ~ /(\.|->)connect$/) {
      fault(call " is QObject::connect, past the guard at the handler top: connect with platform::Connect")
      continue
    }
    cls = depth > 0 ? nname[depth] : ctx
    if (incls && cls != "" && isform(cls)) continue
    where = cls != "" ? "in " cls ", which is no window" : "outside a class"
    fault("connect( " where ", is QObject::connect, past the guard at the handler top: connect with platform::Connect")
  }
}
' pass=1 "${files[@]}" pass=2 "${files[@]}")

if [ -n "$faults" ]; then
  echo "check-connects: $(wc -l <<<"$faults") connect(s) bypass the guard at the handler's top:" >&2
  sed 's/^/  /' <<<"$faults" >&2
  exit 1
fi
echo "check-connects: ${#files[@]} files checked, every handler is connected through the guard"
