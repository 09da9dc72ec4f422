#!/usr/bin/env bash
# Makes sure an X display answers at $DISPLAY (default :99), starting a 1920 x 1080
# Xvfb there when none does. Prints the display.
#   tools/xvfb.sh [--pid-file FILE]   FILE gets the pid of the Xvfb it started, and is
#                                     left empty when a display already answered (said
#                                     on standard error)
#   tools/xvfb.sh --stop FILE         ends the Xvfb whose pid FILE holds, if any
set -euo pipefail
display=${DISPLAY:-:99}
if [ "${1:-}" = --stop ]; then
  pid=$(cat "$2" 2>/dev/null || true)
  rm -f "$2"
  if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    echo "xvfb: ended the Xvfb it started at $display" >&2
  fi
  exit 0
fi
pid_file=
[ "${1:-}" = --pid-file ] && pid_file=$2
[ -z "$pid_file" ] || : >"$pid_file"
if xdpyinfo -display "$display" >/dev/null 2>&1; then
  [ -z "$pid_file" ] || echo "xvfb: using the X display already at $display" >&2
else
  # NOTE: without -noreset the server resets whenever its last client leaves, and drops
  # any connection that arrives meanwhile ("connection reset by peer"): a program
  # started in that moment fails to open the display.
  nohup Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  [ -z "$pid_file" ] || echo $! >"$pid_file"
  for _ in $(seq 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo -display "$display" >/dev/null 2>&1 || { echo "xvfb: no display at $display" >&2; exit 1; }
fi
echo "$display"
