#!/bin/bash
# A movie calls nlx.Application.getEnvVar, getGlobalVar and settitle, traces the answers
# and ends the process with exitWithCode(3). Checks status 3, the traced answers and an
# empty temporary path.
#   bridge_e2e.sh WORKDIR
set -uo pipefail
work=$1
root="$(cd "$(dirname "$0")/../../.." && pwd)"
asc="$root/dist/host/nlx-asc"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
for needed in "$asc" "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
rm -rf "$work"; mkdir -p "$work/temp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
windows_path() { echo "Z:${1//\//\\}"; }

# A movie of SWF version 10 carries the script library itself (nlx9.as).
cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"
cat >"$work/movie.as" <<'AS'
#movie version=10
#include "nlx9.as"
trace("env=" + nlx.Application.getEnvVar("NLX_PROBE"));
trace("global=" + nlx.Application.getGlobalVar("greeting"));
trace("missing=" + nlx.Application.getGlobalVar("nothing"));
nlx.Application.settitle("Bridge proof");
trace("title set");
nlx.Application.exitWithCode(3);
AS
"$asc" "$work/movie.as" -o "$work/movie.swf" >"$work/asc.log" 2>&1 || { cat "$work/asc.log"; fail "nlx-asc"; exit 1; }
cat >"$work/bridge.json" <<'JSON'
{"title": "Bridge", "globalVariables": {"greeting": "hello there"},
 "forms": [{"name": "main", "movie": "movie.swf", "title": "Bridge"}]}
JSON
"$pack" build "$work/bridge.json" -o "$work/bridge.exe" --runtime "$runtime" >"$work/pack.log" 2>&1 ||
  { cat "$work/pack.log"; fail "nlx-pack"; exit 1; }

temp=$(windows_path "$work/temp")
log=$(windows_path "$work/trace.log")
(cd "$work" && timeout 60 "$root/scripts/wine-exec.sh" cmd /c \
  "set TEMP=$temp&& set TMP=$temp&& set NLX_PROBE=probe value&& set NLX_TRACE_LOG=$log&& bridge.exe" \
  </dev/null >"$work/run.log" 2>&1)
status=$?
[ "$status" -eq 3 ] || fail "status $status, expected 3 from exitWithCode(3)"
traced=$(tr -d '\r' <"$work/trace.log" 2>/dev/null)
expected=$'env=probe value\nglobal=hello there\nmissing=nlx_notfound\ntitle set'
[ "$traced" = "$expected" ] || fail "traced answers differ: got [$traced], expected [$expected]"
[ -z "$(ls -A "$work/temp")" ] || fail "files left in the temporary path: $(ls -A "$work/temp")"

[ "$failures" -eq 0 ] && echo "bridge application calls: ok"
[ "$failures" -eq 0 ]
