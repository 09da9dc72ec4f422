#!/usr/bin/env bash
# The quick check of a change: builds the Linux tree (sanitized) and runs its unit tests
# and the fast end-to-end checks on an Xvfb display. Arguments go to ctest, to pick
# tests: tools/quick.sh -R DaemonOptions. tools/test.sh is the whole run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh"
export DISPLAY
# The Xvfb started here ends with the run; one that already answered stays.
xvfb_pid=$(mktemp)
trap '"$here/tools/xvfb.sh" --stop "$xvfb_pid"' EXIT
DISPLAY=$("$here/tools/xvfb.sh" --pid-file "$xvfb_pid")
"$here/tools/build.sh" native
ctest --test-dir "$here/build/native" -L quick -j2 --output-on-failure "$@"
