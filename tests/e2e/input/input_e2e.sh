#!/bin/bash
# Real input (xdotool on the X server under Wine's virtual desktop) reaching a movie in a
# packed projector, one case a run:
#   drag   a drawn clip pressed, dragged 150 x 50 pixels and dropped lands there
#   text   typed letters, an é and a Ctrl+V paste reach the focused input field; Tab
#          then moves the focus to the next field
#   key    Key.isDown(Key.SPACE) holds while space is held down, and not after
#   menu   a right click shows the clip's ContextMenu; choosing its custom item runs
#          the item's onSelect in the movie
# The movie ends the run with exitWithCode(10) when it saw what it should. SWF 8 movies
# play through the script library, SWF 10 movies include it.
#   input_e2e.sh VERSION CASE WORKDIR
set -uo pipefail
version=$1 case=$2
source "$(dirname "$0")/../bridge/e2e_common.sh" "$3" temp
command -v xdotool >/dev/null || { echo "missing xdotool: run scripts/install-deps.sh as root"; exit 1; }
[ -f "$probe_program" ] || { echo "missing $probe_program: build the win32 build first"; exit 1; }

library=""
if [ "$version" -ge 9 ]; then
  cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"
  library='#include "nlx9.as"'
fi
{
  echo "#movie version=$version width=400 height=300 fps=30"
  echo "$library"
  cat <<'AS'
function square(mc, x, y, size) {
  mc.beginFill(0x3366CC); mc.moveTo(0, 0); mc.lineTo(size, 0); mc.lineTo(size, size); mc.lineTo(0, size);
  mc.lineTo(0, 0); mc.endFill();
  mc._x = x; mc._y = y;
}
function done(ok) { nlx.Application.exitWithCode(ok ? 10 : 20); }
var frames = 0;
onEnterFrame = function() { if (++frames == 900) nlx.Application.exitWithCode(99); };
AS
  case $case in
    drag) cat <<'AS' ;;
createEmptyMovieClip("box", 1);
square(box, 50, 50, 60);
box.onPress = function() { this.startDrag(); trace("pressed"); };
box.onRelease = function() {
  this.stopDrag();
  trace("dropped " + this._x + " " + this._y);
  done(this._x == 200 && this._y == 100);
};
AS
    text) cat <<'AS' ;;
createTextField("first", 1, 20, 20, 300, 30);
createTextField("second", 2, 20, 80, 300, 30);
first.type = second.type = "input";
first.border = second.border = true;
System.setClipboard("pasted");
var wanted = "ab" + String.fromCharCode(233) + "pasted";
second.onSetFocus = function() {
  var codes = [];
  for (var i = 0; i < first.text.length; ++i) codes.push(first.text.charCodeAt(i));
  trace("typed " + codes.join(","));
  done(first.text == wanted);
};
AS
    key) cat <<'AS' ;;
var held = 0;
onEnterFrame = function() {
  if (++frames == 900) nlx.Application.exitWithCode(99);
  if (Key.isDown(Key.SPACE)) {
    if (held++ == 0) trace("space held");
  } else if (held > 0) {
    trace("space released after " + held + " frames");
    done(held >= 10);
  }
};
AS
    menu) cat <<'AS' ;;
createEmptyMovieClip("box", 1);
square(box, 50, 50, 200);
var m = new ContextMenu();
m.customItems.push(new ContextMenuItem("Say hello", function(obj, item) {
  trace("chose " + item.caption + " on " + obj._name);
  done(obj == box);
}));
box.menu = m;
AS
    *) echo "unknown case $case"; exit 2 ;;
  esac
  echo 'trace("ready");'
} >"$work/movie.as"
title="Input $case swf$version"
cat >"$work/input.json" <<JSON
{"title": "Input", "forms": [{"name": "main", "movie": "movie.swf", "title": "$title",
  "centered": false, "x": 40, "y": 60, "width": 400, "height": 300, "borderStyle": "noborder"}]}
JSON
compile_and_pack input

start_projector input
wait_for_trace ready || fail "the movie never started: $(cat "$work/run.log" 2>/dev/null)"
line=$(probe wait "$title" 20000)
IFS='|' read -r _ _ _ rect _ <<<"$line"
IFS=',' read -r left top _ _ <<<"$rect"
[ -n "${left:-}" ] || fail "no window: $line"
# The virtual desktop is one X window; the form sits inside it.
source "$root/scripts/wine-env.sh"
desk=$(xdotool search --name "Wine desktop" | head -1)
eval "$(xdotool getwindowgeometry --shell "$desk")"
# No --sync: it waits for a move, and the pointer may already stand where a case sends it.
to() { xdotool mousemove $((X + left + $1)) $((Y + top + $2)); sleep 0.2; }
# A first click gives the form the keyboard.
to 380 280
xdotool click 1
sleep 0.3

case $case in
  drag)
    to 80 80
    xdotool mousedown 1
    sleep 0.2
    for step in 1 2 3 4 5 6 7 8 9 10; do to $((80 + 15 * step)) $((80 + 5 * step)); done
    xdotool mouseup 1 ;;
  text)
    to 100 35
    xdotool click 1
    sleep 0.3
    xdotool type --delay 100 "ab"
    xdotool type --delay 100 "é"
    sleep 0.2
    xdotool key ctrl+v
    sleep 0.3
    xdotool key Tab ;;
  key)
    xdotool keydown space
    wait_for_trace "space held" || fail "Key.isDown(Key.SPACE) never held"
    sleep 1
    xdotool keyup space ;;
  menu)
    to 100 100
    xdotool click 3
    sleep 0.8
    # The custom item comes first in the menu.
    xdotool key Down
    sleep 0.2
    xdotool key Return ;;
esac
finish_projector
[ "$status" -eq 10 ] || fail "status $status, expected 10 (traced: $traced)"
[ "$failures" -eq 0 ] && echo "input $case, SWF $version: ok ($(tr '\n' ' ' <<<"$traced"))"
[ "$failures" -eq 0 ]
