#!/usr/bin/env bash
# Makes resources/logo.bmp, the About window's 110 x 83 picture of the scene: a frame
# that vestrelle-frame renders at eight times the size, scaled down, stored as a classic
# 24-bit bitmap. Needs the native build and an X display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export DISPLAY
frame=$(mktemp --suffix=.png)
trap '"$here/tools/xvfb.sh" --stop "$frame.xvfb"; rm -f "$frame"' EXIT
DISPLAY=$("$here/tools/xvfb.sh" --pid-file "$frame.xvfb")
"$here/build/native/bin/vestrelle-frame" --time 0.8 --size 880x664 --out "$frame" >/dev/null
convert "$frame" -filter Lanczos -resize '110x83!' -type truecolor BMP3:"$here/resources/logo.bmp"
