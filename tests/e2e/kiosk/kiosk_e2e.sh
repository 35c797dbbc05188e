#!/bin/bash
# Real key events (xdotool on the X server under Wine's virtual desktop) against a kiosk
# packed with nlx-pack: while the movie has Alt+F4 disabled, Alt+F4 leaves the kiosk's
# form open; once the movie enables it again (on the E key), Alt+F4 closes the form and
# the kiosk ends with 0.
#   kiosk_e2e.sh WORKDIR
set -uo pipefail
source "$(dirname "$0")/../bridge/e2e_common.sh" "$1" temp
command -v xdotool >/dev/null || { echo "missing xdotool: run scripts/install-deps.sh as root"; exit 1; }

cat >"$work/movie.as" <<'AS'
#movie version=8 width=320 height=240
var kiosk = nlx.Application.Kiosk;
kiosk.disableAltF4();
var keys = {};
keys.onKeyDown = function () {
  if (Key.getCode() == 69) { kiosk.enableAltF4(); trace("unlocked"); }
};
Key.addListener(keys);
var frames = 0;
onEnterFrame = function () { if (++frames == 1200) nlx.Application.exitWithCode(99); };
trace("locked");
AS
cat >"$work/kiosk.json" <<'JSON'
{"title": "Kiosk", "kind": "kiosk",
 "forms": [{"name": "main", "movie": "movie.swf", "title": "Kiosk proof", "altF4Closes": true}]}
JSON
compile_and_pack kiosk

source "$root/scripts/wine-env.sh"
start_projector kiosk
wait_for_trace locked || fail "the kiosk never locked (traced: $(tr -d '\r' <"$work/trace.log" 2>/dev/null))"
desk=$(xdotool search --name "Wine desktop" | head -1)
eval "$(xdotool getwindowgeometry --shell "$desk")"
# A first click gives the kiosk's form, which covers the desktop, the keyboard.
xdotool mousemove $((X + 500)) $((Y + 400))
sleep 0.2
xdotool click 1
sleep 0.5
xdotool key alt+F4
sleep 2
[ -f "$work/status" ] && fail "Alt+F4 ended the kiosk while it was disabled (status $(cat "$work/status"))"
xdotool key e
wait_for_trace unlocked || fail "the movie never got the E key"
xdotool key alt+F4
finish_projector
[ "$status" = 0 ] || fail "status $status, expected 0 after Alt+F4 once enabled (traced: $traced)"
[ "$failures" -eq 0 ] && echo "kiosk keys: ok"
[ "$failures" -eq 0 ]
