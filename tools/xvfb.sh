#!/usr/bin/env bash
# Makes sure an X display answers at $DISPLAY (default :99), starting a 1920 x 1080
# Xvfb there when none does. Prints the display.
set -euo pipefail
display=${DISPLAY:-:99}
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  # NOTE: without -noreset the server resets whenever its last client leaves, and drops
  # any connection that arrives meanwhile ("connection reset by peer"): a program
  # started in that moment fails to open the display.
  nohup Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  for _ in $(seq 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo -display "$display" >/dev/null 2>&1 || { echo "xvfb: no display at $display" >&2; exit 1; }
fi
echo "$display"
