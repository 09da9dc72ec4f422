#!/usr/bin/env bash
# Runs a Windows test program under Wine in the build's own prefix (ctest's emulator).
# The launcher beside the program, when built, passes on the program's own exit code
# (see tests/win32_helpers/launcher.cpp for why Wine's status alone is not enough).
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
launcher=$(dirname "$program")/vestrelle_launcher.exe
if [ -f "$launcher" ]; then
  exec "$here/tools/wine_env.sh" wine "$launcher" "Z:${program//\//\\}" "$@"
fi
exec "$here/tools/wine_env.sh" wine "$program" "$@"
