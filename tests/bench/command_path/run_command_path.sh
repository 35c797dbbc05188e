#!/bin/bash
# Compiles the benchmark movie, packs it with nlx-pack onto the bench program (a projector
# with a timing module) and runs the packed program under Wine in a private work folder.
#   run_command_path.sh HOST_BUILD WIN32_BUILD
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
host=${1:-build/host}
win32=${2:-build/win32}
asc="$root/dist/host/nlx-asc"
pack="$root/dist/host/nlx-pack"
bench="$win32/tests/bench/command_path/command_path_bench.exe"
for needed in "$asc" "$pack" "$bench"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
work="$win32/tests/bench/command_path/run"
rm -rf "$work"; mkdir -p "$work/temp"
cp "$here/command_path.json" "$work/"
"$asc" "$here/command_path.as" -o "$work/command_path.swf" >"$work/asc.log" 2>&1 || { cat "$work/asc.log"; exit 1; }
"$pack" build "$work/command_path.json" -o "$work/command_path.exe" --runtime "$bench" >"$work/pack.log" 2>&1 ||
  { cat "$work/pack.log"; exit 1; }
temp="Z:$(cd "$work/temp" && pwd | sed 's|/|\\|g')"
cd "$work" && timeout 300 "$root/scripts/wine-exec.sh" cmd /c "set TEMP=$temp&& set TMP=$temp&& command_path.exe" </dev/null
