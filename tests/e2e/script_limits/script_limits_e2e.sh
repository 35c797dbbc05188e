#!/bin/bash
# One case of the script limits' proof: a projector plays an SWF 8 movie (through the
# script library) whose script runs too long or recurses too deep.
#   script_limits_e2e.sh CASE WORKDIR
# Each case_* function sets
#   body             the movie's script after its #movie line
#   answer           the button the probe presses on the question about the slow script
#                    (yes: stop it, no: let it go on); empty when no question may come
#   expected         the traced lines
#   expected_status  the projector's exit status
#   project_keys     further keys of the project file (JSON, each followed by a comma)
set -uo pipefail
case_name=$1
source "$(dirname "$0")/../bridge/e2e_common.sh" "$2" temp

title="Limits $case_name"
caption="$title - Script running slowly"
answer="" body="" expected="" expected_status="" project_keys=""

# The endless loop runs past its second: the question names the movie (the form's title,
# the movie file having a temporary name), "yes" stops the script and the movie goes on
# with its next frames.
case_timeout_stop() {
  body='#scriptlimits timeout=1
var frames = 0;
_root.onEnterFrame = function () {
  frames++;
  if (frames == 3) {
    trace("movie goes on");
    nlx.Application.exitWithCode(5);
  }
};
trace("before");
while (true) {}
trace("not reached");'
  answer=yes
  expected=$'before\nmovie goes on'
  expected_status=5
}

# A loop of 3 s under a 2 s time-out: "no" gives it another period, in which it ends.
case_timeout_continue() {
  body='#scriptlimits timeout=2
trace("before");
var start = new Date().getTime();
while (new Date().getTime() - start < 3000) {}
trace("loop ran to its end");
nlx.Application.exitWithCode(6);'
  answer=no
  expected=$'before\nloop ran to its end'
  expected_status=6
}

# The deepest recursion a movie may allow, plain and with a native between the levels:
# each ends in the script error, the movie goes on.
case_deepest_recursion() {
  body='#scriptlimits recursion=65535 timeout=60
function down(n) { return down(n + 1) + 1; }
function throughSort(n) { [2, 1].sort(function (a, b) { return throughSort(n + 1); }); }
var frames = 0;
_root.onEnterFrame = function () {
  frames++;
  if (frames == 1) { trace("plain"); down(0); }
  if (frames == 2) { trace("through a native"); throughSort(0); }
  if (frames == 3) { trace("movie goes on"); nlx.Application.exitWithCode(7); }
};'
  expected=$'plain\nthrough a native\nmovie goes on'
  expected_status=7
}

# An array grown without end runs out of the default memory budget: the script stops,
# the movie goes on and, once it lets the array go, has its memory back.
case_memory_exhausted() {
  body='var a = [];
var frames = 0;
_root.onEnterFrame = function () {
  frames++;
  if (frames == 2) {
    trace("stopped past " + (a.length > 1000000 ? "a million" : a.length) + " items");
    a = null;
    var b = [];
    for (var i = 0; i < 100000; i++) b.push(i);
    trace("memory back: " + b.length);
    nlx.Application.exitWithCode(8);
  }
};
trace("before");
while (true) a.push(1);'
  expected=$'before\nstopped past a million items\nmemory back: 100000'
  expected_status=8
}

# The project's budget reaches the player: 32 MiB stop an array of 4 million items
# (64 MiB), which the default budget lets through.
case_memory_project_budget() {
  project_keys='"scriptMemoryMiB": 32,'
  body='var a = [];
var frames = 0;
_root.onEnterFrame = function () {
  frames++;
  if (frames == 2) {
    trace("built: " + (a.length == 4000000));
    nlx.Application.exitWithCode(9);
  }
};
trace("before");
for (var i = 0; i < 4000000; i++) a.push(i);'
  expected=$'before\nbuilt: false'
  expected_status=9
}

"case_$case_name" || { echo "unknown case $case_name"; exit 2; }

printf '#movie version=8 fps=20\n%s\n' "$body" >"$work/movie.as"
cat >"$work/limits.json" <<JSON
{"title": "$title", $project_keys "forms": [{"name": "main", "movie": "movie.swf", "title": "$title", "width": 240, "height": 120}]}
JSON
compile_and_pack limits

start_projector limits
if [ -n "$answer" ]; then
  shown=$(probe box "$title" "$caption" "Do you want to stop the script?" "$answer" 30000)
  [ -n "$shown" ] || fail "no question about the slow script came"
  [[ "$shown" == *"\"$title\""* ]] || fail "the question does not name the movie: [$shown]"
  # No second question: the movie went on, or the script ended within its new period.
  again=$(probe box "$title" "$caption" "Do you want to stop the script?" "$answer" 1500)
  [ -z "$again" ] || fail "a second question came: [$again]"
fi
finish_projector
[ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status"
[ "$traced" = "$expected" ] || fail "traced [$traced], expected [$expected]"

[ "$failures" -eq 0 ] && echo "script limits $case_name: ok"
[ "$failures" -eq 0 ]
