#!/bin/bash
# A projector is killed while another instance runs; then the same projector starts again
# and again at once. Every start must come up (no status -1 from a folder name taken or a
# folder removed under it), the killed run's folder goes, and the running instance's
# folder with its files is left alone until it ends.
#   restarts_e2e.sh WORKDIR
set -uo pipefail
source "$(dirname "$0")/../bridge/e2e_common.sh" "$1" temp

quick_starts=12

# make_projector NAME TITLE BODY: a SWF 8 projector whose movie runs BODY.
make_projector() {
  printf '#movie version=8 fps=20\n%s\n' "$3" >"$work/$1.as"
  compile_movie "$1"
  cat >"$work/$1.json" <<JSON
{"title": "$2", "forms": [{"name": "main", "movie": "$1.swf", "title": "$2", "width": 160, "height": 90}]}
JSON
  pack_project "$1"
}

# launch NAME TAG: starts NAME.exe in the background with the shared temporary path and
# the trace log TAG.log; its exit status lands in TAG.status, the runner's id in $launched.
launch() {
  printf '@echo off\r\nset TEMP=%s\r\nset TMP=%s\r\nset NLX_TRACE_LOG=%s\r\n%s.exe\r\nexit %%ERRORLEVEL%%\r\n' \
    "$(windows_path "$temp_dir")" "$(windows_path "$temp_dir")" "$(windows_path "$work/$2.log")" "$1" >"$work/$2.bat"
  (cd "$work" && timeout 90 "$root/scripts/wine-exec.sh" cmd /c "$2.bat" </dev/null >"$work/$2.run" 2>&1
   echo $? >"$work/$2.status") &
  launched=$!
}

# wait_for_line TAG LINE: up to 30 s for LINE in TAG.log.
wait_for_line() {
  local _
  for _ in $(seq 1 300); do
    tr -d '\r' 2>/dev/null <"$work/$1.log" | grep -qxF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}

make_projector live "Restart live" 'trace("live up");'
make_projector victim "Restart victim" 'trace("victim up");'
make_projector quick "Restart quick" 'trace("quick up"); nlx.Application.exitWithCode(4);'

launch live live
wait_for_line live "live up" || fail "the live instance did not start"
live_folders=$(ls -A "$temp_dir")
[ -n "$live_folders" ] || fail "the live instance has no folder"
live_files=$(cd "$temp_dir" && find . | sort)

launch victim victim
victim_runner=$launched
wait_for_line victim "victim up" || fail "the victim did not start"
probe kill "Restart victim" || fail "the victim could not be killed"
wait "$victim_runner"
left=$(comm -13 <(echo "$live_folders") <(ls -A "$temp_dir"))
[ -n "$left" ] || echo "note: the killed run left nothing behind"

# Starts right after the kill, one after another, each ending at once with status 4.
for i in $(seq 1 "$quick_starts"); do
  launch quick "quick$i"
  while [ ! -f "$work/quick$i.status" ]; do sleep 0.05; done
  status=$(cat "$work/quick$i.status")
  [ "$status" = 4 ] || fail "start $i after the kill ended with status $status"
done
# Once the killed run's folder is older than the moment a start may still be taking its
# own, the next start removes it.
sleep 2.5
launch quick quick-late
while [ ! -f "$work/quick-late.status" ]; do sleep 0.05; done
[ "$(cat "$work/quick-late.status")" = 4 ] || fail "the late start ended with status $(cat "$work/quick-late.status")"

now_files=$(cd "$temp_dir" && find . | sort)
[ "$now_files" = "$live_files" ] ||
  fail "the temporary path holds more or less than the live instance's files: [$now_files], expected [$live_files]"

probe close "Restart live" || fail "the live instance could not be closed"
for _ in $(seq 1 200); do [ -f "$work/live.status" ] && break; sleep 0.1; done
[ -z "$(ls -A "$temp_dir")" ] || fail "files left after the live instance ended: $(ls -A "$temp_dir")"

[ "$failures" -eq 0 ] && echo "restarts after a kill: ok"
[ "$failures" -eq 0 ]
