#!/bin/bash
# A movie of SWF version 8 runs through the script library: the form writes the library
# (~dizN.swf) and the movie (~dizN.dat) into the temporary folder, the library finds its
# folder from its own URL and loads the movie into level 0. The movie traces a line and
# ends the process with exitWithCode(3). The temporary folder's name holds a space and a
# '+', which the movie's URL must carry through unescape unchanged.
#   script_version2_e2e.sh WORKDIR
set -uo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1" "temp dir+1"

cat >"$work/movie.as" <<'AS'
#movie version=8
trace("plain");
nlx.Application.exitWithCode(3);
AS
cat >"$work/swf8.json" <<'JSON'
{"title": "Script version 2", "forms": [{"name": "main", "movie": "movie.swf", "title": "Script version 2",
  "centered": false, "x": 10, "y": 440, "width": 200, "height": 100}]}
JSON
compile_and_pack swf8
run_projector swf8
[ "$status" -eq 3 ] || fail "status $status, expected 3 from exitWithCode(3)"
[ "$traced" = "plain" ] || fail "traced lines differ: got [$traced], expected [plain]"

[ "$failures" -eq 0 ] && echo "script version 2 movie: ok"
[ "$failures" -eq 0 ]
