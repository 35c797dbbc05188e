#!/bin/bash
# Runs every benchmark of the native and Windows builds. Benchmarks are not tests:
# they print times and ratios measured side by side in one run, and fail only when
# they cannot run. One line per benchmark; components append their own.
set -uo pipefail
cd "$(dirname "$0")/.."
host=${NLX_HOST_BUILD:-build/host}
status=0
run() { echo; echo "=== $1 ==="; shift; "$@" || status=1; }

run "wire encoding" "$host/tests/bench/wire/wire_bench"
run "record marker scan" "$host/tests/bench/marker_scan/marker_scan_bench"
run "virtual machine against duk and node --jitless" "$host/tests/bench/vm/vm_bench"
run "script library command, headless" "$host/tests/bench/library_path/library_path_bench"

win32=${NLX_WIN32_BUILD:-build/win32}
run "record marker scan, the shipped Windows build (Wine)" \
  scripts/wine-exec.sh "$win32/tests/bench/marker_scan/marker_scan_bench.exe"
run "player control (Wine)" scripts/wine-exec.sh "$win32/tests/bench/control/control_bench.exe"
run "shape region (Wine)" scripts/wine-exec.sh "$win32/tests/bench/region/region_bench.exe"
run "timer ticks: multimedia timer service against SetTimer (Wine)" \
  scripts/wine-exec.sh "$win32/tests/bench/timer/timer_bench.exe"
run "launch to first frame and memory: projectors against a bare window (Wine)" \
  bash tests/bench/launch/run_launch.sh "$host" "$win32"
run "command path: movie, script library, control, bridge, module (Wine)" \
  bash tests/bench/command_path/run_command_path.sh "$host" "$win32"

exit $status
