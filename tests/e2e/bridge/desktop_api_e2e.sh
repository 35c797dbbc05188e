#!/bin/bash
# One case of the desktop API proof: a projector whose movie (SWF version 8, played
# through the script library, or 10, carrying nlx9.as) calls the runtime, while this
# script drives its windows and message boxes from the window probe. Each case checks
# the traced lines, the exit status and what the case leaves on disk or on screen.
#   desktop_api_e2e.sh CASE VERSION WORKDIR
# The cases are the case_* functions below; each sets
#   body      the movie's script (after the version's header)
#   project   extra top-level keys of the project file (JSON members and a comma)
#   forms     further forms after the main one (a comma and JSON objects)
#   arguments the projector's command-line arguments (array)
#   expected  the traced lines; sorted before comparing when unordered=1 (several forms)
#   expected_status
# and may define drive (runs while the projector runs) and check (runs after it ended).
set -uo pipefail
case_name=$1
version=$2
source "$(dirname "$0")/e2e_common.sh" "$3" temp

# Titles and places differ per case and version: ctest runs cases side by side in one
# Wine desktop, and the probe finds windows by title and place. Every window stays in
# the lower part of the desktop, away from the points the forms test's screenshot reads.
title="API $case_name $version"
offset=$([ "$version" -ge 9 ] && echo 330 || echo 0)
as_text() { local path; path=$(windows_path "$1"); echo "\"${path//\\/\\\\}\""; }

# movie_source NAME BODY: the script of movie NAME for this case's SWF version.
movie_source() {
  if [ "$version" -ge 9 ]; then
    printf '#movie version=%s\n#include "nlx9.as"\n%s\n' "$version" "$2" >"$work/$1.as"
  else
    printf '#movie version=%s\n%s\n' "$version" "$2" >"$work/$1.as"
  fi
  compile_movie "$1"
}

module_path() {
  [ -f "$1" ] || { echo "missing $1: build the win32 build first"; exit 1; }
  echo "\"$1\""
}

project="" forms="" arguments=() unordered=0 drive="" check=""

case_command_line() {
  arguments=("a b" "c&d,e" 'C:\tmp')
  body='
var i;
for (i = -1; i <= 4; i++) trace(i + "=" + nlx.Application.getCMDParams(i));
nlx.Application.exitWithCode(11);'
  expected=$'-1=\n0=\n1=a b\n2=c&d,e\n3=C:\\tmp\n4='
  expected_status=11
}

case_secure_variables() {
  project='"secureVariables": {"serviceKey": "k-1234", "quoted": "\"hi\"", "path": "C:\\tmp", "words": "grüß € 😀"},
           "globalVariables": {"shown": "yes"},'
  body='
var names = ["serviceKey", "quoted", "path", "words", "nothing", "shown"];
for (var i = 0; i < names.length; i++) trace(names[i] + "=" + nlx.Application.getSecureVar(names[i]));
trace("global serviceKey=" + nlx.Application.getGlobalVar("serviceKey"));
nlx.Application.exitWithCode(12);'
  expected=$'serviceKey=k-1234\nquoted="hi"\npath=C:\\tmp\nwords=grüß € 😀\nnothing=nlx_notfound\nshown=nlx_notfound\nglobal serviceKey=nlx_notfound'
  expected_status=12
}

# createForm opens a second window with its own movie, which knows itself as that form;
# a taken name, a missing movie and too few arguments answer false. Closing the main
# window by hand then ends the process with 0.
case_create_form() {
  second_x=$((10 + offset)) second_y=630
  movie_source second 'trace("second form is " + nlx.Forms.thisForm.___id + " of " + nlx.Application.getFormNames().join(","));'
  body="
trace(\"names=\" + nlx.Application.getFormNames().join(\",\"));
trace(\"created=\" + nlx.Application.createForm(\"second\", \"tool\", $(as_text "$work/second.swf"), $second_x, $second_y, 220, 140));
trace(\"taken=\" + nlx.Application.createForm(\"second\", \"tool\", $(as_text "$work/second.swf"), 0, 0, 100, 100));
trace(\"missing=\" + nlx.Application.createForm(\"third\", \"tool\", $(as_text "$work/none.swf"), 0, 0, 100, 100));
trace(\"short=\" + nlx.Application.createForm(\"fourth\", \"tool\"));
trace(\"names=\" + nlx.Application.getFormNames().join(\",\"));"
  expected=$'names=main\ncreated=true\ntaken=false\nmissing=false\nshort=false\nnames=main,second\nsecond form is second of main,second'
  unordered=1
  expected_status=0
  drive=drive_create_form
}
drive_create_form() {
  wait_for_trace "second form is second of main,second" || fail "the second form's movie did not run"
  local listing
  listing=$(probe list)
  grep -q "^form|form|1|$second_x,$second_y," <<<"$listing" ||
    fail "no visible second form window at $second_x,$second_y: $listing"
  probe close "$title" || fail "cannot close the main window"
}

# Texts with the characters the argument block and the answers escape, and characters
# beyond ASCII, go to the runtime and come back unchanged; getEnvVar answers a value with
# its backslashes doubled, and an empty value as nothing.
case_text_round_trip() {
  body='
var texts = ["a,b \"c\" & <d> \t", "grüß € 😀", "C:\\tmp\\new", ""];
for (var i = 0; i < texts.length; i++) {
  nlx.Application.setEnvVar("NLX_TEXT_" + i, texts[i]);
  trace(i + "=" + nlx.Application.getEnvVar("NLX_TEXT_" + i));
}
nlx.Application.exitWithCode(21);'
  expected=$'0=a,b "c" & <d> \t\n1=grüß € 😀\n2=C:\\\\tmp\\\\new\n3=undefined'
  expected_status=21
}

# A second form of the project plays its own movie as its own form, and its exit request
# ends the application. The panel waits for the main movie through the process
# environment, which both forms share.
case_project_forms() {
  movie_source panel '
trace("panel is " + nlx.Forms.thisForm.___id + " of " + nlx.Application.getFormNames().join(","));
_root.onEnterFrame = function () {
  if (nlx.Application.getEnvVar("NLX_MAIN_TRACED") != "yes") return;
  delete _root.onEnterFrame;
  nlx.Application.exitWithCode(20);
};'
  forms=",
            {\"name\": \"panel\", \"movie\": \"panel.swf\", \"title\": \"$title panel\", \"centered\": false,
             \"x\": $((10 + offset)), \"y\": 630, \"width\": 200, \"height\": 80}"
  body='
trace("main is " + nlx.Forms.thisForm.___id);
nlx.Application.setEnvVar("NLX_MAIN_TRACED", "yes");'
  expected=$'main is main\npanel is panel of main,panel'
  unordered=1
  expected_status=20
}

# An exit request made while a message box runs its loop ends the process: the main
# movie's command shows a RUNTIME ERROR box that nobody answers, and meanwhile the panel's
# movie, still playing, asks for the exit.
case_exit_behind_box() {
  movie_source panel '
var frames = 0;
_root.onEnterFrame = function () {
  if (nlx.Application.getEnvVar("NLX_BOX_COMING") != "yes" || ++frames < 12) return;
  delete _root.onEnterFrame;
  trace("panel exits");
  nlx.Application.exitWithCode(22);
};'
  forms=",
            {\"name\": \"panel\", \"movie\": \"panel.swf\", \"title\": \"$title panel\", \"centered\": false,
             \"x\": $((10 + offset)), \"y\": 630, \"width\": 200, \"height\": 80}"
  # A few frames in, so that the panel exists (a SWF 10 main movie's first frame plays
  # while start-up still makes the forms).
  body='
var waited = 0;
_root.onEnterFrame = function () {
  if (++waited < 3) return;
  delete _root.onEnterFrame;
  nlx.Application.setEnvVar("NLX_BOX_COMING", "yes");
  trace("main asks a missing module");
  nlx.System.Paths.lookUp("x");
};'
  expected=$'main asks a missing module\npanel exits'
  unordered=1
  expected_status=22
}

# exit("ask", prompt) asks in a box captioned Information: Cancel keeps the movie
# running, OK quits.
case_exit_ask() {
  body="
trace(\"asking\");
nlx.Application.exit(\"ask\", \"Leave $title first?\");
trace(\"stayed\");
nlx.Application.exit(\"ask\", \"Leave $title now?\");"
  expected=$'asking\nstayed'
  expected_status=0
  drive=drive_exit_ask
}
drive_exit_ask() {
  local shown
  shown=$(probe box "$title" Information "Leave $title first?" cancel) || fail "no first question box"
  [ "$shown" = "box|Information|Leave $title first?" ] || fail "first box shows [$shown]"
  wait_for_trace stayed || fail "Cancel did not let the movie go on"
  shown=$(probe box "$title" Information "Leave $title now?" ok) || fail "no second question box"
  [ "$shown" = "box|Information|Leave $title now?" ] || fail "second box shows [$shown]"
  probe gone "$title" || fail "OK did not close the main window"
}

# exit("ask") without a prompt asks nothing and quits at once: a box would block the
# projector until the run times out.
case_exit_ask_alone() {
  body='
trace("leaving");
nlx.Application.exit("ask");
trace("the frame ends");'
  expected=$'leaving\nthe frame ends'
  expected_status=0
}

# modal_movies DIALOG_ACTION MAIN_AFTER: a dialog form created by the main movie and shown
# modally through the forms module; the dialog runs DIALOG_ACTION once it is modal, the
# main movie runs MAIN_AFTER with `result` once the modal show returned.
modal_movies() {
  project="\"runtimeModules\": [$(module_path "$root/build/win32/tests/e2e/bridge/modal_forms.nlm")],"
  movie_source dialog "
nlx.Forms.thisForm.ready();
var modalFrames = 0;
_root.onEnterFrame = function () {
  // a few frames into the modal show, so the main movie's frame timer fires meanwhile
  if (nlx.Forms.thisForm.isModal() != true || ++modalFrames < 4) return;
  delete _root.onEnterFrame;
  $1
};"
  body="
trace(\"created=\" + nlx.Application.createForm(\"dialog\", \"dialog\", $(as_text "$work/dialog.swf"), $((680 + offset / 33)), 440, 200, 120));
var tries = 0;
var showing = false;
_root.onEnterFrame = function () {
  // The movie waits inside its showModal call: no frame may run meanwhile.
  if (showing) trace(\"a frame ran during the modal show\");
  showing = true;
  // null until the dialog's movie has introduced itself to the module
  var result = nlx.Forms.dialog.showModal();
  showing = false;
  if (result == null && ++tries < 300) return;
  delete _root.onEnterFrame;
  $2
};"
}

# A form shown modally returns the result its movie gives to exitWithModalResult, and
# is hidden.
case_modal_result() {
  modal_movies '
  trace("dialog is modal");
  nlx.Application.exitWithModalResult("picked \"one\", & <two>");' '
  trace("modal=" + result);
  trace("dialog visible=" + nlx.Forms.dialog.isVisible());
  nlx.Application.exitWithCode(13);'
  expected=$'created=true\ndialog is modal\nmodal=picked "one", & <two>\ndialog visible=false'
  expected_status=13
}

# The modal form's movie ends the application: the modal show must not keep the process
# alive.
case_exit_from_modal() {
  modal_movies '
  trace("dialog exits");
  nlx.Application.exitWithCode(19);' '
  trace("modal=" + result);'
  expected=$'created=true\ndialog exits\nmodal='
  expected_status=19
}

case_library() {
  printf 'first, "second" & <third> C:\\tmp' >"$work/notes.txt"
  printf 'hi\0x' >"$work/zero.bin"
  mkdir -p "$work/out"
  project='"namedFiles": {"notes.txt": "notes.txt", "zero.bin": "zero.bin"},'
  body="
var Library = nlx.Application.Library;
trace(\"toFile=[\" + Library.extractToFile(\"notes.txt\", $(as_text "$work/out/copy.txt")) + \"]\");
Library.extractToFile(\"notes.txt\");
Library.extractToFile(\"missing\", $(as_text "$work/out/missing.txt"));
trace(\"var=\" + Library.extractToVar(\"notes.txt\"));
trace(\"zero=\" + Library.extractToVar(\"zero.bin\"));
trace(\"missing=[\" + Library.extractToVar(\"missing\") + \"]\");
nlx.Application.exitWithCode(14);"
  expected=$'toFile=[undefined]\nvar=first, "second" & <third> C:\\tmp\nzero=hi\nmissing=[]'
  expected_status=14
  check=check_library
}
check_library() {
  cmp -s "$work/notes.txt" "$work/out/copy.txt" || fail "extractToFile did not write the carried file's bytes"
  [ "$(ls "$work/out")" = "copy.txt" ] || fail "unexpected files extracted: $(ls "$work/out")"
}

# Files under the served-file prefix (docs/served-files.md) stand for the current
# directory, as the plain relative path does.
case_served_files() {
  printf 'word=served' >"$work/served-data.txt"
  body='
var byPrefix = new LoadVars();
var byPath = new LoadVars();
byPrefix.onLoad = function (ok) { trace("prefix " + (ok ? this.word : "failed")); byPath.load("served-data.txt"); };
byPath.onLoad = function (ok) { trace("relative " + (ok ? this.word : "failed")); nlx.Application.exitWithCode(16); };
byPrefix.load("http://nlx-files.invalid/served-data.txt");'
  expected=$'prefix served\nrelative served'
  expected_status=16
}

# A command for a module nobody registered, and for a method the Application module
# lacks: a RUNTIME ERROR box each, and the movie reads undefined.
case_unregistered_module() {
  body='
trace("module answer=" + nlx.System.Paths.lookUp("x"));
trace("method answer=" + nlx.Application.noSuchMethod());
nlx.Application.exitWithCode(15);'
  expected=$'module answer=undefined\nmethod answer=undefined'
  expected_status=15
  drive=drive_unregistered_module
}
drive_unregistered_module() {
  local shown
  shown=$(probe box "$title" "RUNTIME ERROR" "nlx.System.Paths" ok) || fail "no box for the missing module"
  [ "$shown" = "box|RUNTIME ERROR|Error: couldn't locate runtime module: nlx.System.Paths" ] ||
    fail "module box shows [$shown]"
  shown=$(probe box "$title" "RUNTIME ERROR" "noSuchMethod" ok) || fail "no box for the missing method"
  [ "$shown" = "box|RUNTIME ERROR|Error: couldn't locate method 'noSuchMethod' in runtime module: nlx.Application" ] ||
    fail "method box shows [$shown]"
}

# Resizing the main window runs the movie's onFormResize and reaches FormResize
# listeners. The movie's first command links nlx into its root, which the runtime's
# calls go through.
case_form_resize() {
  body='
_root.onFormResize = function (name, clientWidth, clientHeight, width, height) {
  trace("callback " + name + " " + width + "x" + height);
};
nlx.Application.addEventListener("FormResize", function (event) {
  trace("record " + event.formname + " " + event.width + "x" + event.height);
  if (event.width == "420") nlx.Application.exitWithCode(16);
});
trace("ready " + nlx.Application.getFormNames().join(","));'
  expected=$'ready main\ncallback main 420x300\nrecord main 420x300'
  expected_status=16
  drive=drive_form_resize
}
drive_form_resize() {
  wait_for_trace "ready main" || { fail "the movie did not get ready"; return; }
  probe resize "$title" 420 300 || fail "cannot resize the main window"
}

# The sample runtime module carried in the record answers its commands, and the command
# thread polls it.
case_runtime_module() {
  project="\"runtimeModules\": [$(module_path "$root/build/win32/modules/sample.nlm")],"
  body='
var Sample = nlx.Extensions.Sample;
trace("echo=" + Sample.echo("hi, \"you\" & <me>"));
trace("add=" + Sample.add(2, 3, "4"));
trace("formId=" + Sample.getformId());
var frames = 0;
_root.onEnterFrame = function () {
  if (Sample.getpollCount() < 1 && ++frames < 300) return;
  delete _root.onEnterFrame;
  trace("polled=" + (Sample.getpollCount() > 0));
  nlx.Application.exitWithCode(17);
};'
  expected=$'echo=hi, "you" & <me>\nadd=9\nformId=0\npolled=true'
  expected_status=17
}

# exitWithCode ends the movie's work: the frame's script finishes, no further frame
# runs, the window closes and the process returns the code.
case_exit_code() {
  body='
trace("before");
_root.onEnterFrame = function () { trace("a frame after the exit"); };
nlx.Application.exitWithCode(18);
trace("after the call");'
  expected=$'before\nafter the call'
  expected_status=18
}

if [ "$version" -ge 9 ]; then cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"; fi
declare -F "case_$case_name" >/dev/null || { echo "unknown case $case_name"; exit 2; }
"case_$case_name"
movie_source movie "$body"
cat >"$work/api.json" <<JSON
{"title": "$title", $project
 "forms": [{"name": "main", "movie": "movie.swf", "title": "$title", "centered": false,
            "x": $((10 + offset)), "y": 440, "width": 280, "height": 150}$forms]}
JSON
pack_project api

start_projector api "${arguments[@]}"
[ -n "$drive" ] && "$drive"
finish_projector
[ -n "$check" ] && "$check"

[ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status"
if [ "$unordered" = 1 ]; then
  traced=$(sort <<<"$traced")
  expected=$(sort <<<"$expected")
fi
[ "$traced" = "$expected" ] || fail "traced lines differ: got [$traced], expected [$expected]"

[ "$failures" -eq 0 ] && echo "desktop API $case_name (SWF $version): ok"
[ "$failures" -eq 0 ]
