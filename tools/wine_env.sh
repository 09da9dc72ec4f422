#!/usr/bin/env bash
# Runs a command with the project's own Wine prefix (build/wine), creating it on first
# use. Usage: wine_env.sh wine PROGRAM.exe ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${VESTRELLE_WINEPREFIX:-$here/build/wine}"
# winedbg is kept from starting: a crash ends the program instead of waiting on a debugger.
# VESTRELLE_WINEDLLOVERRIDES adds a check's own overrides.
export WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d${VESTRELLE_WINEDLLOVERRIDES:+;$VESTRELLE_WINEDLLOVERRIDES}"
export DISPLAY="${DISPLAY:-:99}"
if [ ! -f "$WINEPREFIX/.vestrelle-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    # Only one creator; others wait for it.
    flock 9
    if [ ! -f "$WINEPREFIX/.vestrelle-ready" ]; then
      wineboot -i >/dev/null 2>&1 || true
      # NOTE: with no window manager on Xvfb, Wine waits 2 s on every hidden or
      # destroyed window unless its windows are unmanaged.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.vestrelle-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$@"
