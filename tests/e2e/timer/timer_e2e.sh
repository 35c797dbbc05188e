#!/bin/bash
# One case of the Timer module's proof: a projector whose movie (SWF 8, through the
# script library, or 10, carrying nlx9.as) starts timers through nlx.Application.Timer
# and traces the ticks it receives; the case checks the traced lines and the exit status.
#   timer_e2e.sh CASE VERSION WORKDIR
# Each case_* function sets
#   body      the main movie's script (after the version's header)
#   forms     further forms after the main one (a comma and JSON objects)
#   expected  the traced lines (sorted before comparing when unordered=1)
#   expected_status
# and may define drive (runs while the projector runs) and check (after it ended).
set -uo pipefail
case_name=$1
version=$2
source "$(dirname "$0")/../bridge/e2e_common.sh" "$3" temp

title="Timer $case_name $version"
offset=$([ "$version" -ge 9 ] && echo 330 || echo 0)

movie_source() {
  if [ "$version" -ge 9 ]; then
    printf '#movie version=%s fps=30\n#include "nlx9.as"\n%s\n' "$version" "$2" >"$work/$1.as"
  else
    printf '#movie version=%s fps=30\n%s\n' "$version" "$2" >"$work/$1.as"
  fi
  compile_movie "$1"
}

forms="" unordered=0 drive="" check=""

# A 20 ms periodic timer and a 250 ms one-shot, watched for 2 s (a third, one-shot
# timer ends the watch): about 100 ticks of the first, counted 0, 1, 2... without a gap
# both as the call and as the event record, exactly one of the second; after stop no
# tick of the first arrives.
case_periodic_and_oneshot() {
  body='
var T = nlx.Application.Timer;
var calls = 0, records = 0, order = true, oneShot = 0, oneShotCount = "", afterStop = 0, stopped = false;
_root.onAppTimer1 = function (count) {
  if (stopped) { afterStop++; return; }
  if (String(count) != String(calls)) order = false;
  calls++;
};
T.addEventListener("Timer1", function (event) {
  if (!stopped && String(event.count) != String(records)) order = false;
  if (!stopped) records++;
});
_root.onAppTimer2 = function (count) { oneShot++; oneShotCount = count; };
_root.onAppTimer3 = function () {
  T.stop(1);
  stopped = true;
  var inRange = calls >= 90 && calls <= 110;
  trace("periodic ticks in range: " + inRange + (inRange ? "" : " (" + calls + ")"));
  trace("calls and records agree: " + (calls == records || calls == records + 1));
  trace("counted in order: " + order);
  T.start(4, 300, false);
};
_root.onAppTimer4 = function () {
  trace("one-shot ticks: " + oneShot + " with count " + oneShotCount);
  trace("ticks after stop: " + afterStop);
  nlx.Application.exitWithCode(31);
};
T.start(1, 20, true);
T.start(2, 250, false);
T.start(3, 2000, "false");
trace("started");'
  expected=$'started\nperiodic ticks in range: true\ncalls and records agree: true\ncounted in order: true\none-shot ticks: 1 with count 0\nticks after stop: 0'
  expected_status=31
}

# stopAll ends every timer; a start of a stopped id afterwards counts from 0 again.
case_stop_all() {
  body='
var T = nlx.Application.Timer;
var ticks = {a: 0, b: 0, c: 0}, phase = 1, late = 0, fresh = "";
_root.onAppTimer11 = function (count) { if (phase == 1) ticks.a++; else if (phase == 2) late++; else fresh += count + " "; };
_root.onAppTimer12 = function () { if (phase == 1) ticks.b++; else late++; };
_root.onAppTimer13 = function () { if (phase == 1) ticks.c++; else late++; };
_root.onAppTimer14 = function () {
  phase = 2;
  T.stopAll();
  trace("all ticked: " + (ticks.a > 0 && ticks.b > 0 && ticks.c > 0));
  T.start(15, 300, false);
};
_root.onAppTimer15 = function () {
  trace("ticks after stopAll: " + late);
  phase = 3;
  T.start(11, 25, true);
  T.start(16, 200, false);
};
_root.onAppTimer16 = function () {
  T.stopAll();
  trace("restarted timer counts from 0: " + (fresh.indexOf("0 1 2 ") == 0));
  nlx.Application.exitWithCode(32);
};
T.start(11, 20, true);
T.start(12, 30, true);
T.start(13, 45, true);
T.start(14, 400, false);'
  expected=$'all ticked: true\nticks after stopAll: 0\nrestarted timer counts from 0: true'
  expected_status=32
}

# A second form's movie runs a timer; once that form is closed for good (Alt+F4; the close
# box only hides a second form) no tick reaches it, and closing the main window then ends
# the process cleanly.
case_form_closed() {
  movie_source panel '
var n = 0;
_root.onAppTimer21 = function (count) {
  n++;
  trace("panel tick");
  if (n == 5) trace("panel ticking");
};
nlx.Application.Timer.start(21, 30, true);'
  forms=",
            {\"name\": \"panel\", \"movie\": \"panel.swf\", \"title\": \"$title panel\", \"centered\": false,
             \"x\": $((10 + offset)), \"y\": 630, \"width\": 200, \"height\": 80}"
  body='trace("main ready");'
  expected=""
  expected_status=0
  drive=drive_form_closed
  check=check_form_closed
}
drive_form_closed() {
  wait_for_trace "panel ticking" || { fail "the panel's timer did not tick"; return; }
  probe altf4 "$title panel" || fail "cannot close the panel"
  sleep 0.5
  ticks_at_close=$(tr -d '\r' <"$work/trace.log" | grep -c '^panel tick$')
  sleep 1
  ticks_later=$(tr -d '\r' <"$work/trace.log" | grep -c '^panel tick$')
  probe close "$title" || fail "cannot close the main window"
}
check_form_closed() {
  [ "$ticks_at_close" = "$ticks_later" ] || fail "the closed panel still got ticks: $ticks_at_close, then $ticks_later"
  # Only the lines this check does not count are compared.
  traced=$(grep -v '^panel tick$' <<<"$traced")
  expected=$'main ready\npanel ticking'
  unordered=1
}

# 50 timers at once on three forms (17, 17 and 16), each periodic at its own interval:
# every one ticks, each form's ticks go to its own movie only.
case_fifty_timers() {
  local form_movie='
var T = nlx.Application.Timer;
var mine = {}, foreign = 0, left = COUNT;
for (var i = FIRST; i < FIRST + COUNT; i++) {
  mine[i] = 0;
  _root["onAppTimer" + i] = (function (id) {
    return function () {
      if (mine[id] == undefined) { foreign++; return; }
      if (mine[id]++ == 2) {
        T.stop(id);
        if (--left == 0) {
          trace(NAME + " all " + COUNT + " ticked, foreign " + foreign);
          nlx.Application.setEnvVar("NLX_DONE_" + NAME, "yes");
        }
      }
    };
  })(i);
  T.start(i, 15 + i, true);
}'
  local one
  for one in "p1 100 17" "p2 200 16"; do
    set -- $one
    movie_source "$1" "$(sed "s/NAME/\"$1\"/g; s/FIRST/$2/g; s/COUNT/$3/g" <<<"$form_movie")"
  done
  forms=",
            {\"name\": \"p1\", \"movie\": \"p1.swf\", \"title\": \"$title p1\", \"centered\": false,
             \"x\": $((10 + offset)), \"y\": 630, \"width\": 150, \"height\": 80},
            {\"name\": \"p2\", \"movie\": \"p2.swf\", \"title\": \"$title p2\", \"centered\": false,
             \"x\": $((170 + offset)), \"y\": 630, \"width\": 150, \"height\": 80}"
  body="$(sed 's/NAME/"main"/g; s/FIRST/1/g; s/COUNT/17/g' <<<"$form_movie")"'
_root.onEnterFrame = function () {
  var env = nlx.Application;
  if (env.getEnvVar("NLX_DONE_main") != "yes" || env.getEnvVar("NLX_DONE_p1") != "yes" ||
      env.getEnvVar("NLX_DONE_p2") != "yes") return;
  delete _root.onEnterFrame;
  nlx.Application.exitWithCode(34);
};'
  expected=$'main all 17 ticked, foreign 0\np1 all 17 ticked, foreign 0\np2 all 16 ticked, foreign 0'
  unordered=1
  expected_status=34
}

# Arguments the movie gets wrong, and timers handled from inside their own tick.
case_bad_input() {
  body='
var T = nlx.Application.Timer;
var seen = {};
var note = function (id, count) {
  if (seen[id] == undefined) seen[id] = "";
  seen[id] += count + " ";
};
var ids = [0, 7, 8, 9, 10, 12, 20, 21, 22, -1];
for (var k = 0; k < ids.length; k++) {
  _root["onAppTimer" + ids[k]] = (function (id) { return function (count) { note(id, count); }; })(ids[k]);
}
T.start(7, 30);                  // too few arguments: nothing
T.start();                       // none at all
T.stop();                        // nothing to stop
T.stop(99);                      // never started
T.start(8, -5, true);            // negative interval: refused
T.start(9, 0, false);            // zero interval: refused
T.start(10, 4000000000, false);  // beyond any interval: refused
T.start("abc", "xyz", "true");   // no numbers: id 0, interval 0, refused
T.start("12abc", "30ms", "no");  // leading numbers: id 12, 30 ms, periodic (only "false" is one-shot)
T.start(20, 40, true);
T.start(20, 25, true);           // the same id again: the first stops, the second counts from 0
_root.onAppTimer21 = function (count) { note(21, count); T.stop(21); };   // stops itself in its tick
_root.onAppTimer22 = function (count) {                                  // restarts itself once
  note(22, count);
  if (seen[22] == "0 ") T.start(22, 20, false);
};
T.start(21, 20, true);
T.start(22, 20, false);
T.start(-1, 20, false);          // a negative id keeps its sign
_root.onAppTimer30 = function () {
  T.stop(12);
  T.stop(20);
  var same = seen[20].split(" ");
  var inOrder = true;
  for (var i = 0; i < same.length - 1; i++) if (same[i] != String(i)) inOrder = false;
  trace("missing, negative, zero, huge, non-numeric: " + seen[7] + "," + seen[8] + "," + seen[9] + "," + seen[10] + "," + seen[0]);
  trace("leading numbers periodic: " + (seen[12].indexOf("0 1 2 ") == 0));
  trace("same id twice, one timer in order: " + inOrder);
  trace("stopped in its own tick: " + seen[21]);
  trace("restarted in its own tick: " + seen[22]);
  trace("negative id: " + seen[-1]);
  nlx.Application.exitWithCode(35);
};
T.start(30, 600, false);'
  expected=$'missing, negative, zero, huge, non-numeric: undefined,undefined,undefined,undefined,undefined\nleading numbers periodic: true\nsame id twice, one timer in order: true\nstopped in its own tick: 0 \nrestarted in its own tick: 0 0 \nnegative id: 0 '
  expected_status=35
}

if [ "$version" -ge 9 ]; then cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"; fi
declare -F "case_$case_name" >/dev/null || { echo "unknown case $case_name"; exit 2; }
"case_$case_name"
movie_source movie "$body"
cat >"$work/timer.json" <<JSON
{"title": "$title",
 "forms": [{"name": "main", "movie": "movie.swf", "title": "$title", "centered": false,
            "x": $((10 + offset)), "y": 440, "width": 280, "height": 150}$forms]}
JSON
pack_project timer

start_projector timer
[ -n "$drive" ] && "$drive"
finish_projector
[ -n "$check" ] && "$check"

[ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status"
if [ "$unordered" = 1 ]; then
  traced=$(sort <<<"$traced")
  expected=$(sort <<<"$expected")
fi
[ "$traced" = "$expected" ] || fail "traced lines differ: got [$traced], expected [$expected]"

[ "$failures" -eq 0 ] && echo "timer $case_name (SWF $version): ok"
[ "$failures" -eq 0 ]
