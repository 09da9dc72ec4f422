#!/usr/bin/env bash
# Sets up the machine, builds both targets and runs every test: the quick check first
# (the Linux unit tests under sanitizers and the fast end-to-end checks; the run stops
# there when it fails), the other Linux end-to-end checks, then the Windows unit tests
# and end-to-end checks under Wine, all on an Xvfb display; then the Linux screensaver
# under memcheck, the release check and each fuzz target for 30 seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh"
export DISPLAY
# The Xvfb started here ends with the run; one that already answered stays.
xvfb_pid=$(mktemp)
trap '"$here/tools/xvfb.sh" --stop "$xvfb_pid"' EXIT
DISPLAY=$("$here/tools/xvfb.sh" --pid-file "$xvfb_pid")
# The quick check first: a plain break fails in minutes, before the long builds.
"$here/tools/build.sh" native
echo "== The quick check: the Linux unit tests and the fast end-to-end checks"
if ! ctest --test-dir "$here/build/native" -L quick -j2 --output-on-failure; then
    echo "the quick check failed: the rest is not run"
    exit 1
fi

"$here/tools/build.sh" windows release:vestrelle
# The fifty starts in a row of the hostile-start check run the build without sanitizers.
export VESTRELLE_RELEASE_SAVER=$here/build/release/bin/vestrelle

status=0
echo "== The other Linux tests"
ctest --test-dir "$here/build/native" -LE quick --output-on-failure || status=1

echo "== Windows tests under Wine"
"$here/tools/wine_env.sh" wineserver -p || true  # already running is fine
"$here/tools/wine_env.sh" wine cmd /c exit >/dev/null 2>&1 || true  # warm up the prefix
ctest --test-dir "$here/build/windows" --output-on-failure || status=1
"$here/tools/wine_env.sh" wineserver -k || true

echo "== The Linux screensaver under Valgrind's memcheck"
"$here/tools/memcheck.sh" 10 || status=1

echo "== The release: tools/release.sh twice, the zip under Wine, the package installed and removed"
"$here/tests/release/release_check.sh" || status=1

echo "== Fuzz targets, 30 seconds each from the corpus in tests/fuzz/corpus"
"$here/bench/run_fuzzers.sh" 30 || status=1

[ $status -eq 0 ] && echo "all tests passed" || echo "some tests failed"
exit $status
