#!/bin/bash
# Real pointer input (xdotool on the X server under Wine's virtual desktop) reaches a
# packed projector: a DefineButton2 button, written with the SWF writer, and a clip drawn
# by script with onRelease each count a click inside their triangle and ignore one inside
# their bounding box beside it. The clip's release ends the run with exitWithCode(10 *
# button clicks + clip clicks): 11 when each was hit once and missed once. SWF 8 movies
# play through the script library, SWF 10 movies include it.
#   pointer_e2e.sh ADD_BUTTON VERSION WORKDIR
set -uo pipefail
add_button=$1 version=$2
source "$(dirname "$0")/../bridge/e2e_common.sh" "$3" temp
command -v xdotool >/dev/null || { echo "missing xdotool: run scripts/install-deps.sh as root"; exit 1; }

library=""
if [ "$version" -ge 9 ]; then
  cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"
  library='#include "nlx9.as"'
fi
cat >"$work/movie.as" <<AS
#movie version=$version width=400 height=200
$library
AS
cat >>"$work/movie.as" <<'AS'
var buttonHits = 0;
var clipHits = 0;
// The lower left half of a 100 pixel square at (250, 50).
createEmptyMovieClip("tri", 1);
tri.beginFill(0xCC3333);
tri.moveTo(250, 50); tri.lineTo(250, 150); tri.lineTo(350, 150); tri.lineTo(250, 50);
tri.endFill();
tri.onRelease = function() {
  clipHits++;
  trace("clip " + clipHits + " button " + _root.buttonHits);
  nlx.Application.exitWithCode(10 * Number(_root.buttonHits) + clipHits);
};
var frames = 0;
onEnterFrame = function() { if (++frames == 600) nlx.Application.exitWithCode(99); };
trace("ready");
AS
compile_movie movie
mv "$work/movie.swf" "$work/drawn.swf"
"$add_button" "$work/drawn.swf" "$work/movie.swf" 50 50 || { fail "add_button"; exit 1; }
cat >"$work/pointer.json" <<JSON
{"title": "Pointer", "forms": [{"name": "main", "movie": "movie.swf", "title": "Pointer proof $version",
  "centered": false, "x": 40, "y": 60, "width": 400, "height": 200, "borderStyle": "noborder"}]}
JSON
pack_project pointer

start_projector pointer
wait_for_trace ready || fail "the movie never started"
line=$(probe wait "Pointer proof $version" 20000)
IFS='|' read -r _ _ _ rect _ <<<"$line"
IFS=',' read -r left top _ _ <<<"$rect"
[ -n "${left:-}" ] || fail "no window: $line"
# The virtual desktop is one X window; the form sits inside it.
source "$root/scripts/wine-env.sh"
desk=$(xdotool search --name "Wine desktop" | head -1)
eval "$(xdotool getwindowgeometry --shell "$desk")"
click() {
  xdotool mousemove --sync $((X + left + $1)) $((Y + top + $2))
  sleep 0.3
  xdotool click 1
  sleep 0.3
}
click 130 130  # the button's box, beside its triangle
click 330 70   # the clip's box, beside its triangle
click 70 70    # the button's triangle
click 270 130  # the clip's triangle: ends the run
finish_projector
[ "$status" -eq 11 ] || fail "status $status, expected 11 (traced: $traced)"
[ "$failures" -eq 0 ] && echo "pointer clicks, SWF $version: ok"
[ "$failures" -eq 0 ]
