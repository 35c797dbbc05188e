#!/bin/sh
# Compiles build/menus.swf from menus.as with dist/host/nlx-asc (SWF 8: it plays through
# the script library). Then, from the tree's root:
#   dist/host/nlx-pack build examples/menus/project.json -o menus.exe --runtime dist/win32/projector.exe
#   scripts/wine-exec.sh menus.exe
# The project carries the Menu module from the Windows build (build/win32/modules/menu.nlm).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out=${1:-"$here/build/menus.swf"}
asc=${2:-"$root/dist/host/nlx-asc"}
mkdir -p "$(dirname "$out")"
"$asc" "$here/menus.as" -o "$out"
