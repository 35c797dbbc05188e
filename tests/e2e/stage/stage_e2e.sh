#!/bin/bash
# A 400 x 300 movie at 24 fps in a borderless 400 x 300 form: the movie draws a 1-pixel
# border at its stage's edges, and the screenshot shows that border on the form's client
# edges; the movie reports Stage 400x300 and plays 48 frames in 2 seconds of wall clock
# (within 10 %), its getTimer() keeping pace. SWF 8 movies play through the script
# library, which loads them into level 0; SWF 10 movies play directly.
#   stage_e2e.sh VERSION WORKDIR
set -uo pipefail
version=$1
source "$(dirname "$0")/../bridge/e2e_common.sh" "$2" temp
[ -f "$probe_program" ] || { echo "missing $probe_program: build the win32 build first"; exit 1; }

# Top right of the desktop: the bridge cases' windows stay in the lower part.
left=600 top=20 width=400 height=300
title="Stage swf$version"
cat >"$work/movie.as" <<AS
#movie version=$version width=$width height=$height fps=24
function edge(x, y, w, h) {
  beginFill(0xFF0000, 100);
  moveTo(x, y); lineTo(x + w, y); lineTo(x + w, y + h); lineTo(x, y + h); lineTo(x, y);
  endFill();
}
edge(0, 0, $width, 1);
edge(0, $height - 1, $width, 1);
edge(0, 0, 1, $height);
edge($width - 1, 0, 1, $height);
trace("stage " + Stage.width + "x" + Stage.height);
var started = new Date().getTime();
var timerStart = getTimer();
var frames = 0;
this.onEnterFrame = function () {
  frames++;
  if (new Date().getTime() - started >= 2000) {
    trace("frames " + frames + " timer " + (getTimer() - timerStart));
    delete this.onEnterFrame;
  }
};
AS
cat >"$work/stage.json" <<JSON
{"title": "Stage", "forms": [{"name": "main", "movie": "movie.swf", "title": "$title", "centered": false,
  "x": $left, "y": $top, "width": $width, "height": $height, "style": "noborder"}]}
JSON
compile_and_pack stage

start_projector stage
counted=""
for _ in $(seq 1 300); do
  counted=$(tr -d '\r' <"$work/trace.log" 2>/dev/null | grep '^frames ' | head -1)
  [ -n "$counted" ] || [ -f "$work/status" ] && break
  sleep 0.1
done
[ -n "$counted" ] || fail "the movie never counted its frames: $(cat "$work/trace.log" 2>/dev/null)"

# The border lies on the client edges: corners and the middle of each side, and just
# inside it the form's background. Other tests' windows and boxes may pass over this one
# for a moment, so a look that finds a wrong pixel is taken again before it counts.
source "$root/scripts/wine-env.sh"
pixel() { convert "$work/stage.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info: 2>/dev/null; }
right=$((left + width - 1)) bottom=$((top + height - 1)) middle_x=$((left + width / 2)) middle_y=$((top + height / 2))
border_fault() {
  import -window root "$work/stage.png" 2>/dev/null || { echo "no screenshot"; return; }
  local point seen
  for point in "$left,$top" "$right,$top" "$left,$bottom" "$right,$bottom" \
               "$middle_x,$top" "$middle_x,$bottom" "$left,$middle_y" "$right,$middle_y"; do
    seen=$(pixel "${point%,*}" "${point#*,}")
    [ "$seen" = "255,0,0" ] || { echo "no border at the client edge $point: $seen"; return; }
  done
  for point in "$((left + 2)),$((top + 2))" "$((right - 2)),$((bottom - 2))" "$middle_x,$middle_y"; do
    seen=$(pixel "${point%,*}" "${point#*,}")
    [ "$seen" = "255,255,255" ] || { echo "the border shows inside the stage at $point: $seen"; return; }
  done
}
fault=""
for _ in $(seq 1 10); do
  fault=$(border_fault)
  [ -z "$fault" ] && break
  sleep 0.5
done
[ -z "$fault" ] || fail "$fault"

probe close "$title" >/dev/null || fail "could not close the form"
finish_projector
[ "$status" = "0" ] || fail "exit status $status, expected 0"

grep -qx "stage ${width}x${height}" <<<"$traced" || fail "the movie does not see its own stage: $traced"
frames=$(sed -n 's/^frames \([0-9]*\) timer \([0-9]*\)$/\1/p' <<<"$counted")
timer=$(sed -n 's/^frames \([0-9]*\) timer \([0-9]*\)$/\2/p' <<<"$counted")
if [ -n "$frames" ]; then
  [ "$frames" -ge 43 ] && [ "$frames" -le 53 ] || fail "$frames frames in 2 s, expected 48 +- 10 %"
  [ "$timer" -ge 1800 ] && [ "$timer" -le 2200 ] || fail "getTimer() advanced $timer ms in 2 s"
else
  fail "unreadable frame count: $counted"
fi

[ "$failures" -eq 0 ] && echo "own stage, SWF $version: ok ($counted; screenshot $work/stage.png)"
[ "$failures" -eq 0 ]
