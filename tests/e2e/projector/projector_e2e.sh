#!/bin/bash
# End-to-end cases of the packed projector under Wine: packs with dist/host/nlx-pack, runs
# dist/win32/projector.exe (or a copy) in a private folder with a private temporary path,
# and checks the exit status and that nothing is left in the temporary path.
#   projector_e2e.sh CASE WORKDIR
set -uo pipefail
case_name=$1; work=$2
root="$(cd "$(dirname "$0")/../../.." && pwd)"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
for needed in "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done

rm -rf "$work"; mkdir -p "$work/temp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

windows_path() { echo "Z:${1//\//\\}"; }

# A movie of one empty frame: header, a frame rectangle of zero bits, 12 fps, 1 frame,
# ShowFrame, End.
write_movie() { printf 'FWS\x06\x11\x00\x00\x00\x00\x00\x0c\x01\x00\x40\x00\x00\x00' >"$1"; }

# pack NAME JSON: writes $work/NAME.json and packs $work/NAME.exe from it.
pack() {
  echo "$2" >"$work/$1.json"
  "$pack" build "$work/$1.json" -o "$work/$1.exe" --runtime "$runtime" >"$work/$1.pack.log" 2>&1 ||
    { cat "$work/$1.pack.log"; fail "nlx-pack could not pack $1"; }
}

# run DIR EXE EXPECTED: runs EXE with DIR as current directory and the private temporary
# path; checks the status as the shell sees it (-1 arrives as 255).
run() {
  local dir=$1 exe=$2 expected=$3 temp
  temp=$(windows_path "$work/temp")
  (cd "$dir" && timeout 60 "$root/scripts/wine-exec.sh" cmd /c "set TEMP=$temp&& set TMP=$temp&& $exe" \
    </dev/null >"$work/run.log" 2>&1)
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$exe in $dir: status $status, expected $expected"
  [ -z "$(ls -A "$work/temp")" ] || fail "$exe left files in the temporary path: $(ls -A "$work/temp")"
}

# run_window DIR EXE TITLE: as run, for a projector that opens its main window: runs it in
# the background, waits for the window titled TITLE, closes it as a user would (WM_CLOSE)
# and checks status 0 and an empty temporary path.
probe_exe() {
  [ -f "$work/window_probe.exe" ] ||
    i686-w64-mingw32-g++-posix -O1 -municode -static "$root/tests/e2e/forms/window_probe.cpp" \
      -o "$work/window_probe.exe" || { fail "cannot build the window probe"; return 1; }
}
probe() { "$root/scripts/wine-exec.sh" "$work/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
run_window() {
  local dir=$1 exe=$2 title=$3 temp runner status opened=""
  probe_exe || return
  temp=$(windows_path "$work/temp")
  rm -f "$work/status"
  (cd "$dir" && timeout 90 "$root/scripts/wine-exec.sh" cmd /c "set TEMP=$temp&& set TMP=$temp&& $exe" \
    </dev/null >"$work/run.log" 2>&1; echo $? >"$work/status") &
  runner=$!
  for _ in $(seq 1 100); do
    if probe list | grep -q "^form|$title|1|"; then opened=yes; break; fi
    [ -f "$work/status" ] && break
    sleep 0.2
  done
  [ -n "$opened" ] || fail "$exe in $dir: no visible window titled '$title'"
  [ -n "$opened" ] && { probe close "$title" >/dev/null || fail "could not close '$title'"; }
  wait "$runner"
  status=$(cat "$work/status" 2>/dev/null || echo none)
  [ "$status" = "0" ] || fail "$exe in $dir: status $status after closing its window, expected 0"
  [ -z "$(ls -A "$work/temp")" ] || fail "$exe left files in the temporary path: $(ls -A "$work/temp")"
}

# The byte offset of the record marker in a file, or nothing.
marker_offset() { LC_ALL=C grep -obUaP '\x14\x09\x13\x49\x49\x13\x09\x14' "$1" | head -1 | cut -d: -f1; }

# Cases run side by side in one Wine prefix: each window gets a title of its own case, so a
# probe never closes another case's window.
window_title="End to end: $case_name"
one_form='{"title": "End to end", "forms": [{"name": "main", "movie": "movie.swf", "title": "'"$window_title"'"}]}'

case "$case_name" in
  runtime-has-no-marker)
    [ -z "$(marker_offset "$runtime")" ] || fail "projector.exe holds the record marker at $(marker_offset "$runtime")"
    ;;
  no-record)
    cp "$runtime" "$work/bare.exe"
    run "$work" bare.exe 255
    ;;
  record-without-forms)
    pack empty '{"title": "Nothing to show"}'
    run "$work" empty.exe 0
    ;;
  record-with-form)
    write_movie "$work/movie.swf"
    pack packed "$one_form"
    [ -n "$(marker_offset "$work/packed.exe")" ] || fail "the packed projector holds no marker"
    run_window "$work" packed.exe "$window_title"
    ;;
  damaged-record)
    write_movie "$work/movie.swf"
    pack packed "$one_form"
    size=$(stat -c %s "$work/packed.exe"); start=$(marker_offset "$work/packed.exe")
    # Cut the record in the middle: the read fails part-way.
    head -c $((start + 8 + (size - start - 8) / 2)) "$work/packed.exe" >"$work/cut.exe"
    run "$work" cut.exe 255
    ;;
  fallback-file)
    write_movie "$work/movie.swf"
    pack packed "$one_form"
    mkdir -p "$work/beside"
    cp "$runtime" "$work/beside/bare.exe"
    cp "$work/packed.exe" "$work/beside/~~~~,~f3.exe"
    run_window "$work/beside" bare.exe "$window_title"
    # A damaged record in the executable falls back too, from an empty record.
    size=$(stat -c %s "$work/packed.exe"); start=$(marker_offset "$work/packed.exe")
    head -c $((size - 3)) "$work/packed.exe" >"$work/beside/cut.exe"
    run_window "$work/beside" cut.exe "$window_title"
    # A damaged fallback file is no record either.
    cp "$work/beside/cut.exe" "$work/beside/~~~~,~f3.exe"
    run "$work/beside" bare.exe 255
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac

[ "$failures" -eq 0 ] && echo "$case_name: ok"
[ "$failures" -eq 0 ]
