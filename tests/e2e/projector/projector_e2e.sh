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

# The byte offset of the record marker in a file, or nothing.
marker_offset() { LC_ALL=C grep -obUaP '\x14\x09\x13\x49\x49\x13\x09\x14' "$1" | head -1 | cut -d: -f1; }

one_form='{"title": "End to end", "forms": [{"name": "main", "movie": "movie.swf"}]}'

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
    run "$work" packed.exe 0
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
    run "$work/beside" bare.exe 0
    # A damaged record in the executable falls back too, from an empty record.
    size=$(stat -c %s "$work/packed.exe"); start=$(marker_offset "$work/packed.exe")
    head -c $((size - 3)) "$work/packed.exe" >"$work/beside/cut.exe"
    run "$work/beside" cut.exe 0
    # A damaged fallback file is no record either.
    cp "$work/beside/cut.exe" "$work/beside/~~~~,~f3.exe"
    run "$work/beside" bare.exe 255
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac

[ "$failures" -eq 0 ] && echo "$case_name: ok"
[ "$failures" -eq 0 ]
