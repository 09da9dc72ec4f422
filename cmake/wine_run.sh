#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own prefix: ctest's emulator, and the
# end-to-end checks' way to start one. Usage: wine_run.sh PROGRAM [ARGS...]
# The launcher (VESTRELLE_LAUNCHER, else the one beside PROGRAM), when built, passes on
# the program's own exit code: see tests/win32_helpers/launcher.cpp for why Wine's status
# alone is not enough. Ending this process ends the program.
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
launcher=${VESTRELLE_LAUNCHER:-$(dirname "$program")/vestrelle_launcher.exe}
if [ -f "$launcher" ]; then
  # Wine's drive Z: is the Unix root.
  exec "$here/tools/wine_env.sh" wine "$launcher" "Z:${program//\//\\}" "$@"
fi
exec "$here/tools/wine_env.sh" wine "$program" "$@"
