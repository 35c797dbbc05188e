# Shared by the bridge's end-to-end scripts: the built tools, failure counting, and the
# compile -> pack -> run steps of one projector under Wine.
#   source e2e_common.sh WORKDIR TEMPNAME
work=$1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
asc="$root/dist/host/nlx-asc"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
for needed in "$asc" "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
temp_dir="$work/$2"
rm -rf "$work"; mkdir -p "$temp_dir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
windows_path() { echo "Z:${1//\//\\}"; }

# compile_and_pack NAME: $work/movie.as -> movie.swf, then $work/NAME.json -> NAME.exe.
compile_and_pack() {
  "$asc" "$work/movie.as" -o "$work/movie.swf" >"$work/asc.log" 2>&1 || { cat "$work/asc.log"; fail "nlx-asc"; exit 1; }
  "$pack" build "$work/$1.json" -o "$work/$1.exe" --runtime "$runtime" >"$work/pack.log" 2>&1 ||
    { cat "$work/pack.log"; fail "nlx-pack"; exit 1; }
}

# run_projector NAME [SETTINGS]: runs NAME.exe with the private temporary path, the trace log
# $work/trace.log and extra "set X=Y&& " settings; leaves its status in $status and the
# traced lines in $traced, and fails when files stay in the temporary path.
run_projector() {
  local temp log
  temp=$(windows_path "$temp_dir")
  log=$(windows_path "$work/trace.log")
  (cd "$work" && timeout 60 "$root/scripts/wine-exec.sh" cmd /c \
    "set TEMP=$temp&& set TMP=$temp&& ${2:-}set NLX_TRACE_LOG=$log&& $1.exe" \
    </dev/null >"$work/run.log" 2>&1)
  status=$?
  traced=$(tr -d '\r' <"$work/trace.log" 2>/dev/null)
  [ -z "$(ls -A "$temp_dir")" ] || fail "files left in the temporary path: $(ls -A "$temp_dir")"
}
