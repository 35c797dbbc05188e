#!/bin/sh
# Compiles the demo movies with dist/host/nlx-asc: build/demo.swf from demo.as (SWF 10,
# 550 x 400 pixels, 24 frames per second, a blue-grey background; it includes the SWF 9+
# script library, copied next to the source in the build folder) and build/panel.swf from
# panel.as (the second form's movie, 260 x 150).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out=${1:-"$here/build/demo.swf"}
asc=${2:-"$root/dist/host/nlx-asc"}
build="$(dirname "$out")"
mkdir -p "$build"
cp "$here/demo.as" "$here/panel.as" "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$build/"
"$asc" "$build/demo.as" -o "$out" --swf-version 10 --stage 550x400 --fps 24 --background 336699
"$asc" "$build/panel.as" -o "$build/panel.swf" --swf-version 10 --stage 260x150 --fps 24 --background 1F3F5F
