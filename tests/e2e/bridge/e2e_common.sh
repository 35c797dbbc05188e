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

# compile_movie NAME: $work/NAME.as -> $work/NAME.swf.
compile_movie() {
  "$asc" "$work/$1.as" -o "$work/$1.swf" >"$work/asc.log" 2>&1 || { cat "$work/asc.log"; fail "nlx-asc $1.as"; exit 1; }
}

# pack_project NAME: $work/NAME.json -> NAME.exe.
pack_project() {
  "$pack" build "$work/$1.json" -o "$work/$1.exe" --runtime "$runtime" >"$work/pack.log" 2>&1 ||
    { cat "$work/pack.log"; fail "nlx-pack"; exit 1; }
}

# compile_and_pack NAME: $work/movie.as -> movie.swf, then $work/NAME.json -> NAME.exe.
compile_and_pack() {
  compile_movie movie
  pack_project "$1"
}

# Reads what a run left: the traced lines in $traced; fails when files stay in the
# temporary path.
collect_run() {
  traced=$(tr -d '\r' <"$work/trace.log" 2>/dev/null)
  [ -z "$(ls -A "$temp_dir")" ] || fail "files left in the temporary path: $(ls -A "$temp_dir")"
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
  collect_run
}

# start_projector NAME [ARGUMENT...]: starts NAME.exe in the background, as run_projector
# runs it, with the command-line arguments given (each passed as one argument); a batch
# file carries the command line so quotes and spaces reach the projector unchanged.
# finish_projector waits for it and leaves $status and $traced.
start_projector() {
  local name=$1 line argument
  shift
  line="$name.exe"
  for argument in "$@"; do line+=" \"$argument\""; done
  printf '@echo off\r\nset TEMP=%s\r\nset TMP=%s\r\nset NLX_TRACE_LOG=%s\r\n%s\r\nexit %%ERRORLEVEL%%\r\n' \
    "$(windows_path "$temp_dir")" "$(windows_path "$temp_dir")" "$(windows_path "$work/trace.log")" "$line" \
    >"$work/run.bat"
  rm -f "$work/status"
  (cd "$work" && timeout 60 "$root/scripts/wine-exec.sh" cmd /c run.bat </dev/null >"$work/run.log" 2>&1
   echo $? >"$work/status") &
  runner=$!
}
finish_projector() {
  wait "$runner"
  status=$(cat "$work/status" 2>/dev/null || echo "none")
  collect_run
}

# wait_for_trace LINE: waits up to 30 seconds for LINE in the trace log; false if it
# never came or the projector ended first.
wait_for_trace() {
  local _
  for _ in $(seq 1 300); do
    [ -f "$work/trace.log" ] && tr -d '\r' <"$work/trace.log" | grep -qxF -- "$1" && return 0
    [ -f "$work/status" ] && return 1
    sleep 0.1
  done
  return 1
}

# The window probe of the Windows build, run in the prefix beside the projector.
probe_program="$root/build/win32/tests/e2e/bridge/window_probe.exe"
probe() { "$root/scripts/wine-exec.sh" "$probe_program" "$@" 2>/dev/null | tr -d '\r'; }
