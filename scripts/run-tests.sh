#!/bin/bash
# Runs every test suite: native, sanitizer, and the Windows builds under Wine.
# Ends with one summary line over all of them.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/wine-session.sh start || { echo "could not start the Wine session"; exit 1; }
trap 'bash scripts/wine-session.sh stop' EXIT
source scripts/wine-env.sh

total_pass=0; total_fail=0; failed_suites=()
run_suite() {
  local name=$1 dir=$2; shift 2
  [ -f "$dir/CTestTestfile.cmake" ] || return 0
  echo "=== $name ==="
  local log; log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure --timeout 600 "$@" 2>&1 | tee "$log"
  local line pass total fail
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -n "$line" ]; then
    fail=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    pass=$((total - fail))
    total_pass=$((total_pass + pass)); total_fail=$((total_fail + fail))
    [ "$fail" -gt 0 ] && failed_suites+=("$name")
  elif ! grep -q 'No tests were found' "$log"; then
    total_fail=$((total_fail + 1)); failed_suites+=("$name")
  fi
  rm -f "$log"
}

run_suite native build/host -j "$(nproc)"
run_suite sanitizers build/asan -j "$(nproc)" -L 'unit|sanitize'
run_suite win32 build/win32 -j 2

[ ${#failed_suites[@]} -gt 0 ] && echo "failing suites: ${failed_suites[*]}"
echo "$total_pass passed, $total_fail failed"
[ "$total_fail" -eq 0 ]
