#!/usr/bin/env bash
# Runs a Windows test program under Wine in the build's own prefix (ctest's emulator).
here=$(cd "$(dirname "$0")/.." && pwd)
exec "$here/tools/wine_env.sh" wine "$@"
