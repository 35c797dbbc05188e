#!/bin/bash
# A projector's identity and signature under Wine: a project with an icon and version keys is
# packed, Windows' own calls read the icon, the version resource and the header checksum back,
# and the projector still finds its record and runs; then it is signed with osslsigncode under
# a certificate made here, verifies, and still runs; a changed record breaks the signature.
#   identity_e2e.sh WORKDIR
set -uo pipefail
work=$1
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
pack="$root/dist/host/nlx-pack"
runtime="$root/dist/win32/projector.exe"
for needed in "$pack" "$runtime"; do
  [ -f "$needed" ] || { echo "missing $needed: build the host and win32 builds first"; exit 1; }
done
for tool in osslsigncode openssl python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
done
rm -rf "$work"; mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
windows_path() { echo "Z:${1//\//\\}"; }

source "$root/scripts/wine-env.sh"
[ -f "$WINEPREFIX/.nlx-ready" ] && [ -n "${DISPLAY:-}" ] || "$root/scripts/wine-session.sh" start >/dev/null
source "$root/scripts/wine-env.sh"

i686-w64-mingw32-g++-posix -O1 -municode -static "$here/identity_probe.cpp" -o "$work/identity_probe.exe" \
  -limagehlp -lversion -lgdi32 || { echo "FAIL: cannot build the probe"; exit 1; }

app="$work/app"
"$pack" init "$app" >/dev/null || { echo "FAIL: init"; exit 1; }
python3 "$here/solid_icon.py" "$app/red.ico" E01010
python3 - "$app/project.json" <<'PY'
import json, sys
path = sys.argv[1]
project = json.load(open(path))
project.update(title="Red Viewer", icon="red.ico", version="2.5.7", company="Acme Tools",
               description="Views red things", copyright="Copyright 2026 Acme Tools")
json.dump(project, open(path, "w"), indent=2)
PY
"$pack" build "$app/project.json" -o "$work/red.exe" >"$work/pack.log" 2>&1 || { cat "$work/pack.log"; fail "pack"; }

# An icon whose image holds the record marker would make the projector find a record in its
# own resources: refused.
cp "$app/project.json" "$app/marker.json"
sed -i 's/"red.ico"/"marker.ico"/' "$app/marker.json"
printf '\0\0\1\0\1\0\20\20\0\0\1\0\40\0\30\0\0\0\26\0\0\0\211PNG\r\n\32\n\24\11\23\111\111\23\11\24\0\0\0\0\0\0\0\0' \
  >"$app/marker.ico"
"$pack" build "$app/marker.json" -o "$work/marker.exe" >"$work/marker.log" 2>&1
status=$?
[ "$status" -eq 1 ] && grep -q "marker.json: icon: the icon holds the bytes of the record marker" "$work/marker.log" ||
  fail "an icon holding the record marker: status $status, $(cat "$work/marker.log")"

# probe FILE: what Windows reads from FILE, into $work/probe.txt.
probe() { "$root/scripts/wine-exec.sh" "$work/identity_probe.exe" "$(windows_path "$1")" 2>/dev/null | tr -d '\r' >"$work/probe.txt"; }
expect_probe() {
  local line
  for line in "$@"; do grep -qxF "$line" "$work/probe.txt" || fail "$(basename "$probed"): Windows did not read: $line"; done
}
probed="$work/red.exe"
probe "$probed"
# The product name falls back to the title; the names of the file to the output's.
expect_probe "icon-groups 1" "explorer-large 32 E01010" "explorer-small 16 E01010" "icon107-sizes 16 32 256" \
  "icon107-256 256 E01010" \
  "fixed-file-version 2.5.7.0" "fixed-product-version 2.5.7.0" "CompanyName Acme Tools" \
  "FileDescription Views red things" "FileVersion 2.5.7" "LegalCopyright Copyright 2026 Acme Tools" \
  "OriginalFilename red.exe" "InternalName red" "ProductName Red Viewer" "ProductVersion 2.5.7" "checksum matches"

# The runtime as built: its own icon now has a 256-pixel image, and its checksum is right.
probed="$runtime"
probe "$probed"
grep -qx "icon107-sizes 16 32 48 256" "$work/probe.txt" ||
  fail "the runtime's icon lists $(grep icon107-sizes "$work/probe.txt"), not 16, 32, 48 and 256 pixels"

# run FILE: starts the packed scaffold, which traces its title and ends itself.
run() {
  local log="$work/$(basename "$1").trace" status
  rm -f "$log"
  (cd "$work" && NLX_TRACE_LOG="$(windows_path "$log")" timeout 120 "$root/scripts/wine-exec.sh" "$1" --quit-after 1 \
    </dev/null >/dev/null 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$(basename "$1") ended with status $status"
  grep -q "started: Red Viewer" "$log" 2>/dev/null || fail "$(basename "$1") did not play its movie (no trace)"
}
run "$work/red.exe"

# Signing: a certificate of our own, then the signed projector checked by osslsigncode,
# read by the packer, probed and run.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=nlx test signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "openssl made no certificate"
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "Red Viewer" -h sha256 \
  -in "$work/red.exe" -out "$work/signed.exe" >"$work/sign.log" 2>&1 || { cat "$work/sign.log"; fail "sign"; }
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log"; fail "the signed projector does not verify"; }
"$pack" inspect "$work/signed.exe" >"$work/inspect.json" 2>&1 || fail "inspect cannot read the signed record"
grep -q '"title": "Red Viewer"' "$work/inspect.json" || fail "inspect of the signed projector: $(head -c 300 "$work/inspect.json")"
probed="$work/signed.exe"
probe "$probed"
expect_probe "explorer-large 32 E01010" "FileVersion 2.5.7" "checksum matches"
run "$work/signed.exe"

# The signature covers the record: one changed byte of it fails the check.
cp "$work/signed.exe" "$work/changed.exe"
record_byte=$(( $(stat -c %s "$work/red.exe") - 10 ))
printf '\x55' | dd of="$work/changed.exe" bs=1 seek="$record_byte" conv=notrunc 2>/dev/null
if osslsigncode verify -CAfile "$work/cert.pem" -in "$work/changed.exe" >"$work/verify-changed.log" 2>&1; then
  fail "a projector whose record changed after signing still verifies"
fi

if [ "$failures" -gt 0 ]; then
  echo "--- last probe:"; cat "$work/probe.txt"
  exit 1
fi
echo "identity: icon, version and checksum read back by Windows; signed projector verifies and runs"
