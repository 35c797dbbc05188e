#!/bin/bash
# A movie of SWF version 8 runs through the script library: the form writes the library
# (~dizN.swf) and the movie (~dizN.dat) into the temporary folder, the library finds its
# folder from its own URL and loads the movie into level 0. The movie traces a line and
# ends the process with exitWithCode(3). The temporary folder's name holds a space and a
# '+', which the movie's URL must carry through unescape unchanged.
#   script_version2_e2e.sh WORKDIR
set -uo pipefail
work=$1
root="$(cd "$(dirname "$0")/../../.." && pwd)"
asc="$root/dist/host/nlx-asc"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
for needed in "$asc" "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
rm -rf "$work"; mkdir -p "$work/temp dir+1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
windows_path() { echo "Z:${1//\//\\}"; }

cat >"$work/movie.as" <<'AS'
#movie version=8
trace("plain");
nlx.Application.exitWithCode(3);
AS
"$asc" "$work/movie.as" -o "$work/movie.swf" >"$work/asc.log" 2>&1 || { cat "$work/asc.log"; fail "nlx-asc"; exit 1; }
cat >"$work/swf8.json" <<'JSON'
{"title": "Script version 2", "forms": [{"name": "main", "movie": "movie.swf", "title": "Script version 2"}]}
JSON
"$pack" build "$work/swf8.json" -o "$work/swf8.exe" --runtime "$runtime" >"$work/pack.log" 2>&1 ||
  { cat "$work/pack.log"; fail "nlx-pack"; exit 1; }

temp=$(windows_path "$work/temp dir+1")
log=$(windows_path "$work/trace.log")
(cd "$work" && timeout 60 "$root/scripts/wine-exec.sh" cmd /c \
  "set TEMP=$temp&& set TMP=$temp&& set NLX_TRACE_LOG=$log&& swf8.exe" \
  </dev/null >"$work/run.log" 2>&1)
status=$?
[ "$status" -eq 3 ] || fail "status $status, expected 3 from exitWithCode(3)"
traced=$(tr -d '\r' <"$work/trace.log" 2>/dev/null)
[ "$traced" = "plain" ] || fail "traced lines differ: got [$traced], expected [plain]"
[ -z "$(ls -A "$work/temp dir+1")" ] || fail "files left in the temporary path: $(ls -A "$work/temp dir+1")"

[ "$failures" -eq 0 ] && echo "script version 2 movie: ok"
[ "$failures" -eq 0 ]
