#!/usr/bin/env bash
# Builds and runs the Linux screensaver (build/release, no sanitizers) under Valgrind's
# memcheck on the X display, twice, and prints memcheck's summary of each:
#   - full screen ("/s") for SECONDS (default 20), ended with a key press as a user would;
#   - inside another program's window ("--window-id", a plain test window), drawing for
#     SECONDS, ended with SIGTERM as the screensaver daemons end it; it releases the
#     scene's GL objects and its window on the way out.
# Exits 1 when memcheck saw an invalid read or write, or memory definitely lost, in
# either run, or a run did not end with code 0.
#   tools/memcheck.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
work=$(mktemp -d)
host_pid=
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
    "$here/tools/xvfb.sh" --stop "$work/xvfb.pid"
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY
DISPLAY=$("$here/tools/xvfb.sh" --pid-file "$work/xvfb.pid")
"$here/tools/build.sh" release >/dev/null

# Starts the screensaver with ARGS under memcheck in the background; sets $pid and $log.
start_memcheck() {
    log=$(mktemp -p "$work")
    # The driver compiles shaders into memory it then runs: memcheck must watch for that.
    valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
        --smc-check=all-non-file --suppressions="$here/tools/valgrind.supp" \
        --error-exitcode=3 --log-file="$log" \
        "$here/build/release/bin/vestrelle" "$@" >/dev/null 2>&1 &
    pid=$!
}

# Waits for run $pid, prints memcheck's summary from $log under the heading NAME and
# returns 0 when it is clean.
report() {
    local name=$1 status=0
    wait "$pid" || status=$?
    echo "-- $name"
    grep -E "in use at exit|definitely lost|indirectly lost|ERROR SUMMARY" "$log" || true
    if [ $status = 3 ]; then
        grep -A12 -E "Invalid (read|write)|definitely lost in" "$log" | head -n 80 || true
    fi
    case $status in
        0) echo "memcheck: clean"; return 0 ;;
        3) echo "memcheck: errors"; return 1 ;;
        *) echo "memcheck: the screensaver ended with $status"; return 1 ;;
    esac
}

result=0

start_memcheck /s
sleep "$seconds"
# Under memcheck the window can take minutes to open on a busy machine, and a key that
# comes before it is lost: press until it ends.
for _ in $(seq 300); do
    kill -0 $pid 2>/dev/null || break
    xdotool mousemove 960 540 key space 2>/dev/null || true
    sleep 1
done
report "full screen, ended by a key" || result=1

# The checks' test host stands in for the daemon's window.
cc -O1 -o "$work/x_host" "$here/tests/linux_helpers/x_host.c" -lX11
mkfifo "$work/host.in"
"$work/x_host" 640 360 <"$work/host.in" >"$work/host.out" 2>&1 &
host_pid=$!
exec 3>"$work/host.in"
host=
for _ in $(seq 50); do
    host=$(awk '/^window/ {print $2; exit}' "$work/host.out")
    [ -n "$host" ] && break
    sleep 0.1
done
start_memcheck --window-id "$host"
# Under memcheck the first frame takes long; the signal must come while it draws, when
# there is something to release.
for _ in $(seq 240); do
    kill -0 $pid 2>/dev/null || break
    import -window root -crop 20x20+310+170 "$work/centre.png" 2>/dev/null &&
        [ "$(convert "$work/centre.png" -format '%[fx:int(mean.r*255)]' info:)" -gt 60 ] && break
    sleep 1
done
sleep "$seconds"
kill -TERM $pid 2>/dev/null || true
report "inside another program's window, ended by SIGTERM" || result=1
echo quit >&3
exec 3>&-

exit $result
