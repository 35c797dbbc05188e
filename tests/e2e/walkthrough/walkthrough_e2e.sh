#!/bin/bash
# What a new user does first, as the README tells it: make a project with `nlx-pack init`,
# start it with `nlx-pack run` (built into build/, run under Wine here) and read what it
# says; the scaffold's movie ends itself when given --quit-after. Also the version line of
# every tool, the compiler's report, and init refusing to write over a project.
#   walkthrough_e2e.sh WORKDIR
set -uo pipefail
work=$1
root="$(cd "$(dirname "$0")/../../.." && pwd)"
pack="$root/dist/host/nlx-pack"
asc="$root/dist/host/nlx-asc"
run="$root/dist/host/nlx-run"
apidoc="$root/dist/host/nlx-apidoc"
for needed in "$pack" "$asc" "$run" "$apidoc" "$root/dist/win32/projector.exe" "$root/dist/win32/nlx-pack.exe"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
rm -rf "$work"; mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in "$pack" "$asc" "$run" "$apidoc"; do
  line=$("$tool" --version)
  [[ "$line" =~ ^nlx-(pack|asc|run|apidoc)\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$(basename "$tool") --version said: $line"
done

app="$work/My App"
"$pack" init "$app" >"$work/init.log" 2>&1 || { cat "$work/init.log"; fail "init"; }
for file in project.json main.as main.swf README.md; do
  [ -s "$app/$file" ] || fail "init wrote no $file"
done
if "$pack" init "$app" >"$work/init2.log" 2>&1; then fail "a second init over the project succeeded"; fi
grep -q "exists already" "$work/init2.log" || fail "a second init did not say why: $(cat "$work/init2.log")"

# The compiler says what it wrote; the scaffold's source compiles as it stands.
report=$("$asc" "$app/main.as" -o "$work/main.swf")
[[ "$report" == "nlx-asc: wrote $work/main.swf (SWF 8, 480x320, 24 fps, 1 frame, "*" bytes)" ]] ||
  fail "nlx-asc reported: $report"

source "$root/scripts/wine-env.sh"
[ -f "$WINEPREFIX/.nlx-ready" ] && [ -n "${DISPLAY:-}" ] || "$root/scripts/wine-session.sh" start >/dev/null
source "$root/scripts/wine-env.sh"
(cd "$work" && timeout 120 "$pack" run "$app/project.json" -- --quit-after 1 >"$work/run.log" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "run ended with status $status"
[ -f "$app/build/project.exe" ] || fail "run built no build/project.exe"
for expected in "[trace] started: My App" "[bridge] nlx.Application.getCMDParams \"1\"" \
                "[trace] quitting after 1 s" "[bridge] nlx.Application.exit" \
                "nlx-pack: the projector ended with status 0"; do
  grep -qxF "$expected" "$work/run.log" || fail "run did not show: $expected"
done

if [ "$failures" -gt 0 ]; then
  echo "--- run output:"; cat "$work/run.log"
  exit 1
fi
echo "walkthrough: init, compile, run and the projector's own end all as a user sees them"
