#!/usr/bin/env bash
# Makes docs/scene.gif, the README's moving picture: four seconds of the real scene
# from t = 2.5 s at 480 x 270, 25 frames a second, drawn offscreen by vestrelle-frame's
# sequence mode and joined into a looping animated GIF by ImageMagick. Installs what it
# needs (tools/setup.sh), builds the frame tool (release) and starts an X display if
# none answers.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" >/dev/null
export DISPLAY
frames=$(mktemp -d)
trap '"$here/tools/xvfb.sh" --stop "$frames/xvfb.pid"; rm -rf "$frames"' EXIT
DISPLAY=$("$here/tools/xvfb.sh" --pid-file "$frames/xvfb.pid")
"$here/tools/build.sh" release:vestrelle-frame >/dev/null
"$here/build/release/bin/vestrelle-frame" --time 2.5 --size 480x270 --frames 100 --fps 25 \
  --out-dir "$frames" >/dev/null 2>&1
# A frame every 4 hundredths of a second, for ever; each frame stores only what changed
# by more than 1 % from the one before. (A lossy animated WebP, at a third of the size,
# keeps stale blocks of earlier frames in the dark; a lossless one is near 2 MB.)
convert -delay 4 -loop 0 "$frames"/frame_*.png -fuzz 1% -layers Optimize "$here/docs/scene.gif"
echo "$here/docs/scene.gif"
