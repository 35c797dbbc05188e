#!/bin/bash
# Compiles the launch movie as SWF 8 and SWF 10, packs each onto the shipped runtime and
# runs the launch benchmark under Wine against its bare window.
#   run_launch.sh HOST_BUILD WIN32_BUILD
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
win32=${2:-build/win32}
asc="$root/dist/host/nlx-asc"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
bench="$win32/tests/bench/launch/launch_bench.exe"
for needed in "$asc" "$pack" "$runtime" "$bench"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
work="$win32/tests/bench/launch/run"
rm -rf "$work"; mkdir -p "$work"
cp "$bench" "$work/"
for version in 8 10; do
  "$asc" "$here/launch.as" --swf-version $version -o "$work/launch$version.swf" >"$work/asc.log" 2>&1 ||
    { cat "$work/asc.log"; exit 1; }
  printf '{"title": "Launch %s", "forms": [{"name": "main", "movie": "launch%s.swf", "width": 200, "height": 150}]}\n' \
    $version $version >"$work/launch$version.json"
  "$pack" build "$work/launch$version.json" -o "$work/launch-swf$version.exe" --runtime "$runtime" \
    >"$work/pack.log" 2>&1 || { cat "$work/pack.log"; exit 1; }
done
cd "$work" && timeout 600 "$root/scripts/wine-exec.sh" launch_bench.exe launch-swf8.exe launch-swf10.exe </dev/null
