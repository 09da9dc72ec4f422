#!/usr/bin/env bash
# Sets up the machine, builds the Linux screensaver and runs it full screen on the
# current X display. With no display, it runs on an Xvfb display of its own for a few
# seconds, leaves a screenshot in build/screenshot.png and ends that Xvfb. Extra
# arguments go to the screensaver.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" run
"$here/tools/build.sh" release:vestrelle
saver="$here/build/release/bin/vestrelle"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$saver" "${@:-/s}"
fi

echo "run: no X display; showing Vestrelle on an Xvfb display instead"
export DISPLAY=:98
xvfb_pid=$(mktemp)
# The Xvfb started here ends with this script.
trap '"$here/tools/xvfb.sh" --stop "$xvfb_pid"' EXIT
"$here/tools/xvfb.sh" --pid-file "$xvfb_pid" >/dev/null
"$saver" "${@:-/s}" &
pid=$!
sleep 5
import -window root "$here/build/screenshot.png"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "run: screenshot in build/screenshot.png"
