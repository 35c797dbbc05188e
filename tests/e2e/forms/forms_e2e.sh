#!/bin/bash
# A packed projector with two forms, the second one transparent, under Wine: both
# windows open, a screenshot shows them, closing the main window ends the process with
# status 0, and the private temporary path is left empty.
#   forms_e2e.sh WORKDIR
set -uo pipefail
work=$1
root="$(cd "$(dirname "$0")/../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
for needed in "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
rm -rf "$work"; mkdir -p "$work/temp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
windows_path() { echo "Z:${1//\//\\}"; }

# The probe runs in the prefix beside the projector.
i686-w64-mingw32-g++-posix -O1 -municode -static "$here/window_probe.cpp" -o "$work/window_probe.exe" ||
  { echo "cannot build the window probe"; exit 1; }
probe() { "$root/scripts/wine-exec.sh" "$work/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }

# Two one-frame movies: version 6 (played through the script library) and version 10
# (played from memory).
printf 'FWS\x06\x11\x00\x00\x00\x00\x00\x0c\x01\x00\x40\x00\x00\x00' >"$work/old.swf"
printf 'FWS\x0a\x11\x00\x00\x00\x00\x00\x0c\x01\x00\x40\x00\x00\x00' >"$work/new.swf"
cat >"$work/two-forms.json" <<'JSON'
{
  "title": "Two forms",
  "forms": [
    {"name": "main", "movie": "old.swf", "title": "Main form", "centered": false, "x": 40, "y": 40,
     "width": 320, "height": 200, "style": "sizeablestandard", "backgroundColor": "#336699"},
    {"name": "clock", "movie": "new.swf", "title": "Clock", "style": "transparent", "centered": false,
     "x": 480, "y": 160, "width": 240, "height": 240}
  ]
}
JSON
"$pack" build "$work/two-forms.json" -o "$work/two-forms.exe" --runtime "$runtime" >"$work/pack.log" 2>&1 ||
  { cat "$work/pack.log"; echo "FAIL: nlx-pack"; exit 1; }

temp=$(windows_path "$work/temp")
(cd "$work" && timeout 90 "$root/scripts/wine-exec.sh" cmd /c "set TEMP=$temp&& set TMP=$temp&& two-forms.exe" \
  </dev/null >"$work/run.log" 2>&1; echo $? >"$work/status") &
runner=$!

# Wait for both form windows and the transparent form's pop-up.
listing=""
for _ in $(seq 1 100); do
  listing=$(probe list)
  if grep -q '^form|Main form|1|' <<<"$listing" && grep -q '^form|Clock|' <<<"$listing" &&
     grep -q '^owned|.*|1|480,160,240,240|' <<<"$listing"; then break; fi
  sleep 0.2
done
echo "$listing" >"$work/windows.txt"
grep -q '^form|Main form|1|40,40,' <<<"$listing" || fail "the main form window is not open at 40,40: $listing"
# The transparent form's own window is layered with alpha 0 (it only carries the taskbar
# button, focus and messages); its pop-up shows the movie.
grep -q '^form|Clock|1|480,160,240,240|0$' <<<"$listing" || fail "the transparent form window is missing: $listing"
grep -q '^owned|.*|1|480,160,240,240|' <<<"$listing" || fail "the transparent form's pop-up is missing: $listing"

# The script-version-2 movie went through the temporary folder.
folder=$(ls -d "$work"/temp/wrd*.~lk 2>/dev/null | head -1)
[ -n "$folder" ] || fail "no temporary folder while running"
[ -n "$folder" ] && { [ -f "$folder/~diz1.swf" ] && [ -f "$folder/~diz1.dat" ]; } ||
  fail "the main form's library and movie files are not in the temporary folder"
[ -n "$folder" ] && [ -e "$folder/~diz2.swf" ] && fail "the version-10 movie wrote a temporary file"

# Screenshot of the virtual desktop; the two windows show at their places.
source "$root/scripts/wine-env.sh"
sleep 0.5
import -window root "$work/forms.png" 2>/dev/null || fail "no screenshot"
pixel() { convert "$work/forms.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info: 2>/dev/null; }
desktop=$(pixel 900 700)
main_panel=$(pixel 200 180)
disc=$(pixel 600 280)
echo "desktop $desktop, main form $main_panel, transparent form $disc" >"$work/pixels.txt"
[ "$main_panel" = "51,102,153" ] || fail "the main form's control does not show its background colour: $main_panel"
# Wine's virtual desktop draws a layered window without its constant alpha and paints
# the active form window over its layered pop-up, so the transparent form appears there
# as its (on Windows invisible) form window; the probe above checked the pop-up itself.
[ "$disc" != "$desktop" ] || fail "the transparent form's place shows only the desktop: $disc"

probe close "Main form" || fail "could not close the main form"
wait "$runner"
status=$(cat "$work/status" 2>/dev/null || echo none)
[ "$status" = "0" ] || fail "exit status $status after closing the main window, expected 0"
[ -z "$(ls -A "$work/temp")" ] || fail "the temporary path is not empty after exit: $(ls -A "$work/temp")"

[ "$failures" -eq 0 ] && echo "two forms: ok (screenshot $work/forms.png)"
[ "$failures" -eq 0 ]
