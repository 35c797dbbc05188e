#!/bin/bash
# Packs the demo projector from examples/demo/project.json (its movie compiled from
# examples/demo/demo.as), shows what the packer reads back from it, runs it under Wine in
# the background, saves a screenshot of the virtual desktop to build/demo/screenshot.png
# and closes its window as a user would. Ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
pack=dist/host/nlx-pack
asc=dist/host/nlx-asc
runtime=dist/win32/projector.exe
for needed in "$pack" "$asc" "$runtime"; do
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
# The window probe finds and closes the demo's window.
i686-w64-mingw32-g++-posix -O1 -municode -static tests/e2e/forms/window_probe.cpp -o "$out/window_probe.exe"
probe() { bash scripts/wine-exec.sh "$out/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }

rm -f "$out/status" "$out/screenshot.png"
# Run from its own folder: the movie writes the second form's movie into the working folder.
rm -f "$out/nlx-demo-panel.swf"
(cd "$out" && timeout 120 bash ../../scripts/wine-exec.sh nlx-demo.exe </dev/null; echo $? >status) &
runner=$!
# The movie sets the title to "nlx demo - running" once the API answered.
title=""
for _ in $(seq 1 150); do
  if probe list | grep -q '^form|nlx demo - running|1|'; then title="nlx demo - running"; break; fi
  [ -f "$out/status" ] && break
  sleep 0.2
done
set +e
if [ -n "$title" ]; then
  sleep 1  # a few frames, so the stage is drawn
  source scripts/wine-env.sh
  import -window root "$out/screenshot.png" && echo "demo: screenshot $PWD/$out/screenshot.png"
  if probe list | grep -q '^form|form|1|'; then echo "demo: the second form is open"; else echo "demo: the second form did not open" >&2; fi
  probe close "$title" >/dev/null
else
  echo "demo: the demo window did not appear with its movie's title" >&2
  probe close "nlx demo" >/dev/null
fi
wait "$runner"
status=$(cat "$out/status" 2>/dev/null || echo none)
set -e
echo "demo: the projector ended with status $status"
[ -n "$title" ] && [ "$status" = "0" ]
