# Sourced by the Wine scripts: one private 32-bit prefix under the build folder.
NLX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export NLX_WINE_DIR="${NLX_WINE_DIR:-$NLX_ROOT/build/wine}"
export WINEPREFIX="$NLX_WINE_DIR/prefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# The display our own Xvfb serves, while that Xvfb still runs (a machine restart leaves
# the file behind without the server).
if [ -z "${DISPLAY:-}" ] && [ -f "$NLX_WINE_DIR/display" ] && [ -f "$NLX_WINE_DIR/xvfb.pid" ] &&
   kill -0 "$(cat "$NLX_WINE_DIR/xvfb.pid")" 2>/dev/null; then
  export DISPLAY="$(cat "$NLX_WINE_DIR/display")"
fi
