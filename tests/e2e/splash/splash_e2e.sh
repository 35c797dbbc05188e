#!/bin/bash
# One case of the splash proof under Wine: a projector whose transparent main form has a
# splash in its record (or none, or a damaged one). Its movie listens for the splash's
# notice and traces what it got; the case checks the traced lines, the exit status and,
# while the splash is up, the screen.
#   splash_e2e.sh CASE WORKDIR
set -uo pipefail
case_name=$1
source "$(dirname "$0")/../bridge/e2e_common.sh" "$2" temp
here="$(cd "$(dirname "$0")" && pwd)"

title="Splash $case_name"
# A 300 x 200 splash on the 1024 x 768 desktop sits at 362, 284. The form stays away from
# the points other tests' screenshots read.
splash_place="362,284,300,200"
splash=""
drive=""
expected_notices="callback record true "

# The bitmap is half the window's size and is stretched over it.
case_shown() {
  python3 "$here/make_bitmap.py" "$work/splash.bmp" 150 100
  splash='"splash": {"image": "splash.bmp", "width": 300, "height": 200, "duration": 1500},'
  drive=drive_shown
}
drive_shown() {
  local seen="" listing _ started
  for _ in $(seq 1 100); do
    listing=$(probe list)
    if grep -q "^owned||1|$splash_place|" <<<"$listing"; then seen=$(date +%s.%N); break; fi
    sleep 0.1
  done
  [ -n "$seen" ] || { fail "no splash window at $splash_place: $listing"; return; }
  [ -s "$work/trace.log" ] && fail "the movie ran while the splash was up"
  source "$root/scripts/wine-env.sh"
  pixel() { convert "$work/splash.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info: 2>/dev/null; }
  # Both halves of the stretched picture (unstretched, blue would end at x 512), in its
  # upper band: message boxes of other tests come up at the screen's centre, their forms
  # below y 440. Another test's window passing over it at the moment of the screenshot
  # gets a second look, while the splash is still up.
  local point wrong attempt
  for attempt in 1 2 3 4; do
    import -window root "$work/splash.png" 2>/dev/null || { fail "no screenshot"; break; }
    wrong=""
    for point in "366 290 255,0,0" "505 320 255,0,0" "520 290 0,0,255" "655 320 0,0,255"; do
      set -- $point
      [ "$(pixel "$1" "$2")" = "$3" ] || wrong+="screen at $1,$2 shows $(pixel "$1" "$2"), the splash has $3; "
    done
    [ -z "$wrong" ] && break
    sleep 0.15
  done
  [ -z "$wrong" ] || fail "$wrong"
  wait_for_trace "movie started" || { fail "the movie never started"; return; }
  started=$(date +%s.%N)
  awk -v a="$seen" -v b="$started" 'BEGIN { exit !(b - a >= 1.0) }' ||
    fail "the movie started $(awk -v a="$seen" -v b="$started" 'BEGIN { print b - a }') s after the splash appeared, before its 1.5 s"
  listing=$(probe owned "$title")
  grep -q "^NLXFERN3SPLASHWINDOW|0|$splash_place$" <<<"$listing" || fail "the splash is not hidden after its time: $listing"
}

case_none() { expected_notices=""; drive=drive_no_splash; }
drive_no_splash() {
  wait_for_trace "movie started" || { fail "the movie never started"; return; }
  local listing
  listing=$(probe owned "$title") || fail "no main form titled $title"
  grep -q "^NLXFERN3SPLASHWINDOW|" <<<"$listing" && fail "a splash window exists: $listing"
}

# The packer refuses the damaged bitmaps below, so the record is packed with a good one
# and the damaged one swapped in afterwards (splash_swap of the host build).
damaged=""
# The header claims 5000 rows where 200 follow: no splash, the start-up goes on.
case_lying_header() {
  python3 "$here/make_bitmap.py" "$work/good.bmp" 300 200
  python3 "$here/make_bitmap.py" "$work/damaged.bmp" 300 200 5000
  splash='"splash": {"image": "good.bmp", "duration": 5000},'
  damaged="$work/damaged.bmp"
  expected_notices=""
  drive=drive_no_splash
}

# Only the file header and the info header: no pixels at all.
case_truncated() {
  python3 "$here/make_bitmap.py" "$work/good.bmp" 300 200
  head -c 54 "$work/good.bmp" >"$work/damaged.bmp"
  splash='"splash": {"image": "good.bmp", "duration": 5000},'
  damaged="$work/damaged.bmp"
  expected_notices=""
  drive=drive_no_splash
}

# SWF 10: the movie carries nlx9.as and hears the notice through its callback, once its
# library announced itself.
case_shown_swf10() {
  python3 "$here/make_bitmap.py" "$work/splash.bmp" 120 80
  splash='"splash": {"image": "splash.bmp", "duration": 300},'
  version=10
  drive=:
}

version=8
declare -F "case_$case_name" >/dev/null || { echo "unknown case $case_name"; exit 2; }
"case_$case_name"
# The movie hears the notice once it made its first call; a one-shot timer ends the run.
{
if [ "$version" -ge 9 ]; then
  printf '#movie version=%s fps=30\n#include "nlx9.as"\n' "$version"
  cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"
else
  printf '#movie version=%s fps=30\n' "$version"
fi
cat <<'AS'
var got = "";
_root.onSplashClosed = function () { got += "callback "; };
nlx.Application.addEventListener("SplashClosed", function (event) { got += "record " + event.status + " "; });
trace("movie started");
_root.onAppTimer1 = function () {
  trace("splash notices: " + got);
  nlx.Application.exitWithCode(41);
};
nlx.Application.Timer.start(1, 1000, false);
AS
} >"$work/movie.as"
compile_movie movie
cat >"$work/splash.json" <<JSON
{"title": "$title", $splash
 "forms": [{"name": "main", "movie": "movie.swf", "title": "$title", "style": "transparent", "centered": false,
            "x": 650, "y": 560, "width": 120, "height": 100}]}
JSON
pack_project splash
if [ -n "$damaged" ]; then
  swap=${NLX_SPLASH_SWAP:-$root/build/host/tests/e2e/splash/splash_swap}
  mv "$work/splash.exe" "$work/packed.exe"
  "$swap" "$work/packed.exe" "$damaged" "$runtime" "$work/splash.exe" || { fail "cannot swap the splash in"; exit 1; }
  [ "$("$pack" inspect "$work/splash.exe")" != "$("$pack" inspect "$work/packed.exe")" ] ||
    fail "the splash bitmap was not swapped"
fi
start_projector splash
"$drive"
finish_projector

[ "$status" = 41 ] || fail "status $status, expected 41"
expected=$'movie started\nsplash notices: '"$expected_notices"
[ "$traced" = "$expected" ] || fail "traced lines differ: got [$traced], expected [$expected]"
[ "$failures" -eq 0 ] && echo "splash $case_name: ok"
[ "$failures" -eq 0 ]
