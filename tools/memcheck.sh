#!/usr/bin/env bash
# Builds and runs the Linux screensaver (build/release, no sanitizers) under Valgrind's memcheck on
# the X display for SECONDS (default 20), then ends it with a key press as a user would,
# and prints memcheck's summary. Exits 1 when memcheck saw an invalid read or write, or
# memory definitely lost.
#   tools/memcheck.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
export DISPLAY
DISPLAY=$("$here/tools/xvfb.sh")
"$here/tools/build.sh" release >/dev/null
log=$(mktemp)
# The driver compiles shaders into memory it then runs: memcheck must watch for that.
valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
    --smc-check=all-non-file --suppressions="$here/tools/valgrind.supp" \
    --error-exitcode=3 --log-file="$log" \
    "$here/build/release/bin/vestrelle" /s >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
for _ in $(seq 30); do
    kill -0 $pid 2>/dev/null || break
    xdotool mousemove 960 540 key space 2>/dev/null || true
    sleep 1
done
status=0
wait $pid || status=$?
grep -E "definitely lost|indirectly lost|ERROR SUMMARY" "$log" || true
if [ $status = 3 ]; then
    grep -A12 -E "Invalid (read|write)|definitely lost in" "$log" | head -n 80 || true
fi
rm -f "$log"
case $status in
    0) echo "memcheck: clean"; exit 0 ;;
    3) echo "memcheck: errors"; exit 1 ;;
    *) echo "memcheck: the screensaver ended with $status"; exit 1 ;;
esac
