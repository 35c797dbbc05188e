#!/bin/bash
# Runs each libFuzzer program of a fuzz build for a while on a copy of its seed corpus.
set -euo pipefail
build=${1:-build/fuzz}; seconds=${FUZZ_SECONDS:-60}
for fuzzer in "$build"/fuzzers/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzzer)
  corpus="tests/fuzz/$name/corpus"; work="$build/corpus/$name"
  mkdir -p "$work"; cp -n "$corpus"/* "$work"/ 2>/dev/null || true
  echo "=== $name for ${seconds}s ==="
  "$fuzzer" -max_total_time="$seconds" "$work"
done
