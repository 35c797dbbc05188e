#!/bin/bash
# Runs every benchmark program of the host build (tests/bench/*/..._bench). Benchmarks are
# not tests: each prints its own figures, measured side by side in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/host}
found=0
for bench in "$build"/tests/bench/*/*_bench; do
  [ -x "$bench" ] || continue
  found=1
  echo "=== $(basename "$bench") ==="
  "$bench"
done
[ "$found" -eq 1 ] || echo "no benchmarks built in $build"
