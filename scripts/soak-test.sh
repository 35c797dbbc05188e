#!/bin/bash
# Soak test (not part of `make test`): a packed projector runs, under Wine, a movie that
# every frame makes and removes clips with drawings and text, drops garbage and calls the
# bridge; its resident memory and handle counts are sampled while it runs and printed as
# start (after a warm-up minute), peak and end. Flat figures mean nothing leaks.
# Windows' counts come from the window probe (Wine answers 0 for some of them: GDI and USER
# objects); the host's view of the same process adds its resident set, open descriptors
# (Wine's handles to files, sockets and events end up there) and threads.
#   scripts/soak-test.sh [MINUTES]      (default 10; needs the host and win32 builds)
set -uo pipefail
minutes=${1:-10}
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/soak"
rm -rf "$work"; mkdir -p "$work/temp"
asc="$root/dist/host/nlx-asc" pack="$root/dist/host/nlx-pack" runtime="$root/dist/win32/projector.exe"
probe_program="$root/build/win32/tests/e2e/bridge/window_probe.exe"
for needed in "$asc" "$pack" "$runtime" "$probe_program"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
probe() { "$root/scripts/wine-exec.sh" "$probe_program" "$@" 2>/dev/null | tr -d '\r'; }
title="Soak"

cat >"$work/soak.as" <<'AS'
#movie version=8 width=320 height=240 fps=30
var round = 0, calls = 0, keep = [];
_root.onEnterFrame = function () {
  round++;
  for (var i = 0; i < 20; i++) {
    var name = "c" + i;
    _root[name].removeMovieClip();
    var c = _root.createEmptyMovieClip(name, 10 + i);
    c.beginFill(0x3366CC, 60);
    c.moveTo(0, 0); c.lineTo(30 + i, 0); c.lineTo(15, 20 + round % 20); c.endFill();
    c._x = (i * 15 + round) % 300; c._y = (i * 11) % 220;
    c.createTextField("t", 1, 0, 0, 40, 16);
    c.t.text = String(round);
  }
  // Garbage: objects, arrays and strings nobody keeps.
  var junk = [];
  for (var j = 0; j < 200; j++) junk.push({n: j, s: "text " + j + round, a: [j, j * 2]});
  keep[round % 50] = junk.join(",").length;
  // The bridge: a command through the script library and the runtime each frame.
  if (nlx.Application.getEnvVar("SOAK") == "on") calls++;
  if (round % 300 == 0) trace("round " + round + " calls " + calls);
};
AS
"$asc" "$work/soak.as" -o "$work/soak.swf" || exit 1
cat >"$work/soak.json" <<JSON
{"title": "$title", "forms": [{"name": "main", "movie": "soak.swf", "title": "$title", "width": 320, "height": 240}]}
JSON
"$pack" build "$work/soak.json" -o "$work/soak.exe" --runtime "$runtime" >/dev/null || exit 1

temp="Z:${work//\//\\}\\temp"
log="Z:${work//\//\\}\\trace.log"
(cd "$work" && timeout $((minutes * 60 + 120)) "$root/scripts/wine-exec.sh" cmd /c \
  "set TEMP=$temp&& set TMP=$temp&& set SOAK=on&& set NLX_TRACE_LOG=$log&& soak.exe" </dev/null >"$work/run.log" 2>&1) &
runner=$!
probe wait "$title" 30000 >/dev/null || { echo "the projector did not start"; kill "$runner"; exit 1; }

# The host process that runs soak.exe.
host_pid=""
for pid in $(pgrep -f 'soak\.exe'); do
  [ "$(cat /proc/$pid/comm 2>/dev/null)" = "soak.exe" ] && host_pid=$pid
done
host_figures() {
  [ -n "$host_pid" ] && [ -d "/proc/$host_pid" ] || { echo "0|0|0"; return; }
  echo "$(awk '/^VmRSS/ {print $2}' /proc/$host_pid/status)|$(ls /proc/$host_pid/fd | wc -l)|$(awk '/^Threads/ {print $2}' /proc/$host_pid/status)"
}

# One sample every 10 s: seconds|handles|GDI|USER|working set KiB|private KiB|RSS KiB|fds|threads.
samples="$work/samples.txt"
: >"$samples"
begin=$SECONDS
end=$((SECONDS + minutes * 60))
while [ $SECONDS -lt $end ]; do
  line=$(probe usage "$title") || { echo "the projector ended early"; break; }
  echo "$((SECONDS - begin))|${line#usage|}|$(host_figures)" >>"$samples"
  sleep 10
done
probe close "$title" >/dev/null
wait "$runner"

echo "soak: $minutes minutes, $(wc -l <"$samples") samples, last trace: $(tr -d '\r' <"$work/trace.log" | tail -1)"
awk -F'|' '
  NR == 1 { first = $0 }
  { if ($1 >= 60 && !warm) { warm = 1; for (i = 2; i <= 9; i++) start[i] = $i }
    for (i = 2; i <= 9; i++) if ($i > peak[i]) peak[i] = $i
    for (i = 2; i <= 9; i++) last[i] = $i }
  END {
    if (!warm) { split(first, f, "|"); for (i = 2; i <= 9; i++) start[i] = f[i] }
    split("x handles GDI-objects USER-objects working-set-KiB private-KiB host-RSS-KiB host-fds host-threads", name, " ")
    printf "%-16s %10s %10s %10s\n", "", "start", "peak", "end"
    for (i = 2; i <= 9; i++) printf "%-16s %10d %10d %10d\n", name[i], start[i], peak[i], last[i]
  }' "$samples"
