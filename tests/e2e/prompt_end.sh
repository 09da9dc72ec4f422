# A stop signal ends the run at once, whatever the frame wait: one frame a second in a
# window of its own, and full screen while covered (where the loop only waits). The
# signal comes in the middle of a frame interval, so a run that finished its wait
# first would take most of a second. Each run ends with 0; the times are printed.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "Unix signals: Linux build only"; exit 77; }
x_host="$bin/vestrelle_x_host"
[ -x "$x_host" ] || { echo "no $x_host"; exit 77; }
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
# The leak check at exit has its own runs; here only the time to the end counts.
export ASAN_OPTIONS=detect_leaks=0
# Well under the rest of the frame interval the signal lands in (about 700 ms).
limit_ms=350

# Sends SIGTERM to $pid and sets $ms to the time until it is gone, $code to its code.
stop_and_time() {
    local start i
    start=$(date +%s%N)
    kill -TERM "$pid"
    for ((i = 0; i < 400; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.005
    done
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    wait_exit "$pid" 2
}

expect_prompt_end() {
    local what=$1
    [ "$code" = 0 ] && [ "$ms" -le $limit_ms ] && pass "$what: SIGTERM ends it with 0 after $ms ms" ||
        fail "$what: code $code after $ms ms (at most $limit_ms)"
}

# One frame a second: the report follows a frame, so 300 ms later the wait has about
# 700 ms to go.
start_saver slow --window --max-fps 1 --fps
if wait_report slow 0 20; then
    sleep 0.3
    stop_and_time
    expect_prompt_end "--max-fps 1"
else
    fail "--max-fps 1: no report; output: $(head -c 300 "$work/slow.out")"
fi

# Full screen and covered by another window: nothing is drawn, the loop only waits.
start_saver covered /s --max-fps 1 --fps
saver=$pid
if wait_report covered 0 20; then
    coproc cover { "$x_host" "$width" "$height" 0 0; }
    read -r _ _ _ <&"${cover[0]}"
    # Long enough for the run to see itself covered and stop drawing.
    sleep 1.5
    pid=$saver
    stop_and_time
    expect_prompt_end "full screen, covered"
    echo quit >&"${cover[1]}"
else
    fail "full screen: no report; output: $(head -c 300 "$work/covered.out")"
fi
finish
