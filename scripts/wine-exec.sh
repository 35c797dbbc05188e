#!/bin/bash
# Runs one Windows program under the test prefix; ctest uses it as the emulator.
set -euo pipefail
here="$(dirname "$0")"
source "$here/wine-env.sh"
if [ ! -f "$WINEPREFIX/.nlx-ready" ] || [ -z "${DISPLAY:-}" ]; then
  "$here/wine-session.sh" start
  source "$here/wine-env.sh"
fi
exec wine "$@"
