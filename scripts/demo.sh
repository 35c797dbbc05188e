#!/bin/bash
# Packs the demo projector from examples/demo/project.json, shows what the packer reads
# back from it, and starts it under Wine. (Forms do not open yet: the projector reads its
# record, starts and ends with status 0.)
set -euo pipefail
cd "$(dirname "$0")/.."
pack=dist/host/nlx-pack
runtime=dist/win32/projector.exe
for needed in "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "demo: $needed is missing; run 'make demo' to build it" >&2; exit 1; }
done

out=build/demo
mkdir -p "$out"
sh examples/demo/make-movie.sh >/dev/null
"$pack" build examples/demo/project.json -o "$out/nlx-demo.exe" --runtime "$runtime"
echo "demo: packed $out/nlx-demo.exe ($(stat -c %s "$out/nlx-demo.exe") bytes); its record reads back as:"
"$pack" inspect "$out/nlx-demo.exe"

# A Wine prefix of the demo's own, so a test run in build/wine is never disturbed.
export NLX_WINE_DIR="${NLX_WINE_DIR:-$PWD/build/demo-wine}"
bash scripts/wine-session.sh start
trap 'bash scripts/wine-session.sh stop' EXIT
set +e
timeout 120 bash scripts/wine-exec.sh "$out/nlx-demo.exe" </dev/null
status=$?
set -e
echo "demo: the projector ended with status $status"
