#!/bin/bash
# start: make sure a display, a booted prefix with a 1024x768 virtual desktop and a
#        persistent wineserver exist.  stop: end what start began.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
mkdir -p "$NLX_WINE_DIR"

start_display() {
  if [ -n "${DISPLAY:-}" ]; then return; fi
  for n in $(seq 90 120); do
    # A lock whose server has gone is stale: its number is free again.
    local lock="/tmp/.X$n-lock"
    if [ -f "$lock" ] && ! kill -0 "$(tr -dc 0-9 <"$lock")" 2>/dev/null; then
      rm -f "$lock" "/tmp/.X11-unix/X$n" 2>/dev/null || true
    fi
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "$lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$NLX_WINE_DIR/xvfb.log" 2>&1 9>&- &
    echo $! >"$NLX_WINE_DIR/xvfb.pid"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    echo ":$n" >"$NLX_WINE_DIR/display"
    export DISPLAY=":$n"
    return
  done
  echo "no free X display number" >&2; exit 1
}

boot_prefix() {
  if [ -f "$WINEPREFIX/.nlx-ready" ]; then return; fi
  rm -rf "$WINEPREFIX"
  wineboot -i >"$NLX_WINE_DIR/wineboot.log" 2>&1 9>&-
  cat >"$NLX_WINE_DIR/desktop.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
REG
  wine regedit "$NLX_WINE_DIR/desktop.reg" >>"$NLX_WINE_DIR/wineboot.log" 2>&1 9>&-
  wineserver -w
  touch "$WINEPREFIX/.nlx-ready"
}

case "${1:-start}" in
  start)
    exec 9>"$NLX_WINE_DIR/lock"; flock 9
    start_display
    boot_prefix
    wineserver -p >/dev/null 2>&1 9>&- || true
    # Start the prefix's background services now, detached from any caller's pipes:
    # started later by a test, they would hold its output open and stall ctest.
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    if [ -f "$NLX_WINE_DIR/xvfb.pid" ]; then
      kill "$(cat "$NLX_WINE_DIR/xvfb.pid")" 2>/dev/null || true
      rm -f "$NLX_WINE_DIR/xvfb.pid" "$NLX_WINE_DIR/display"
    fi
    ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
