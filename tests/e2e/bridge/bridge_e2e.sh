#!/bin/bash
# A movie calls nlx.Application.getEnvVar, getGlobalVar and settitle, traces the answers
# and ends the process with exitWithCode(3). Checks status 3, the traced answers and an
# empty temporary path.
#   bridge_e2e.sh WORKDIR
set -uo pipefail
source "$(dirname "$0")/e2e_common.sh" "$1" temp

# A movie of SWF version 10 carries the script library itself (nlx9.as).
cp "$root/assets/scriptlib/nlx9.as" "$root/assets/scriptlib/nlx_core.as" "$work/"
cat >"$work/movie.as" <<'AS'
#movie version=10
#include "nlx9.as"
trace("env=" + nlx.Application.getEnvVar("NLX_PROBE"));
trace("global=" + nlx.Application.getGlobalVar("greeting"));
trace("missing=" + nlx.Application.getGlobalVar("nothing"));
nlx.Application.settitle("Bridge proof");
trace("title set");
nlx.Application.exitWithCode(3);
AS
cat >"$work/bridge.json" <<'JSON'
{"title": "Bridge", "globalVariables": {"greeting": "hello there"},
 "forms": [{"name": "main", "movie": "movie.swf", "title": "Bridge", "centered": false, "x": 10, "y": 440,
            "width": 200, "height": 100}]}
JSON
compile_and_pack bridge

run_projector bridge "set NLX_PROBE=probe value&& "
[ "$status" -eq 3 ] || fail "status $status, expected 3 from exitWithCode(3)"
expected=$'env=probe value\nglobal=hello there\nmissing=nlx_notfound\ntitle set'
[ "$traced" = "$expected" ] || fail "traced answers differ: got [$traced], expected [$expected]"

[ "$failures" -eq 0 ] && echo "bridge application calls: ok"
[ "$failures" -eq 0 ]
