#!/bin/sh
# Writes the demo's stand-in movie, build/demo.swf: the smallest valid SWF 8 file (one
# frame, 550 x 400 pixels, 24 frames per second, a blue-grey background). It stands in
# until the demo's own movie is compiled from source.
set -eu
out=${1:-"$(dirname "$0")/build/demo.swf"}
mkdir -p "$(dirname "$out")"
# "FWS", version 8, file length 30 (little-endian)
# RECT 0..11000 x 0..8000 twips, 15 bits per value: 78 00 05 5f 00 00 0f a0 00
# frame rate 24.0 (8.8 fixed), frame count 1
# SetBackgroundColor (tag 9, length 3) #336699; ShowFrame (tag 1); End (tag 0)
printf '\106\127\123\010\036\000\000\000'\
'\170\000\005\137\000\000\017\240\000'\
'\000\030\001\000'\
'\103\002\063\146\231'\
'\100\000'\
'\000\000' > "$out"
