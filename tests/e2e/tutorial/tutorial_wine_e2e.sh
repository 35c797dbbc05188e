#!/bin/bash
# docs/tutorial.md's program in the real projector under Wine: the page followed with the
# host tools (tutorial_check.py), the project packed as the page says, started with `Ada`
# on its command line; both forms' trace lines must arrive, and the screen must show the
# main form's button. The screen is kept as WORKDIR/tutorial.png.
#   tutorial_wine_e2e.sh WORKDIR
set -uo pipefail
work=$1
root="$(cd "$(dirname "$0")/../../.." && pwd)"
runtime="$root/dist/win32/projector.exe"
[ -f "$runtime" ] || { echo "missing $runtime: build the win32 build first"; exit 1; }
rm -rf "$work"; mkdir -p "$work"
python3 "$root/tests/e2e/tutorial/tutorial_check.py" "$root/docs/tutorial.md" "$root/dist/host" "$work/page" ||
  exit 1
"$root/dist/host/nlx-pack" build "$work/page/hello/project.json" -o "$work/hello.exe" --runtime "$runtime" \
  >"$work/pack.log" 2>&1 || { cat "$work/pack.log"; exit 1; }

source "$root/scripts/wine-env.sh"
[ -f "$WINEPREFIX/.nlx-ready" ] && [ -n "${DISPLAY:-}" ] || "$root/scripts/wine-session.sh" start >/dev/null
source "$root/scripts/wine-env.sh"
trace="$work/trace.txt"
NLX_TRACE_LOG="Z:${trace//\//\\}" WINEDEBUG=-all timeout 90 "$root/scripts/wine-exec.sh" "$work/hello.exe" Ada \
  </dev/null >"$work/run.log" 2>&1 &
projector=$!

# Both forms have run their first frame once both lines are in the log.
for _ in $(seq 1 300); do
  grep -qxF "greeting Ada" "$trace" 2>/dev/null && grep -q "^notes: Welcome" "$trace" 2>/dev/null && break
  sleep 0.1
done
sleep 1  # a frame or two for the windows to paint
import -window root "$work/tutorial.png" 2>/dev/null
kill "$projector" 2>/dev/null
wait "$projector" 2>/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for expected in "greeting Ada" "forms: main, notes" "notes: Welcome! This text travels inside the program."; do
  grep -qxF "$expected" "$trace" 2>/dev/null || fail "the trace log lacks: $expected"
done
# The button's colour (#23395B) on the screen: the main form's movie was drawn.
colours=$(convert "$work/tutorial.png" -format %c histogram:info:- 2>/dev/null)
if ! grep -qi "#23395B" <<<"$colours"; then
  fail "the screen does not show the main form's button"
fi
if [ "$failures" -gt 0 ]; then
  echo "--- trace:"; cat "$trace" 2>/dev/null
  echo "--- run:"; cat "$work/run.log"
  exit 1
fi
echo "tutorial: its program runs under Wine, both forms traced and drawn ($work/tutorial.png)"
