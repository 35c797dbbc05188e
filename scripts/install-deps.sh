#!/bin/bash
# Installs what the build and the tests need, from Debian's packages only.
# Idempotent: does nothing when everything is present.
set -euo pipefail
packages=(cmake make g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev
  g++-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386 wine64 xvfb xauth
  nlohmann-json3-dev zlib1g-dev ccache libssl-dev openssl osslsigncode python3 duktape nodejs imagemagick x11-apps xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "missing packages: ${missing[*]}; run this script as root" >&2; exit 1
fi
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q
apt-get install -y -q "${missing[@]}"
