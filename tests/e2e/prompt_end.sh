# Labels: quick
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
    signal_and_time TERM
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
    signal_and_time TERM
    expect_prompt_end "full screen, covered"
    echo quit >&"${cover[1]}"
else
    fail "full screen: no report; output: $(head -c 300 "$work/covered.out")"
fi

# Before the first frame a stop signal ends the process at once, leaving the windows to
# the server; once frames are drawn it ends the loop, which destroys its windows and
# context itself. Told apart by what the program asks of the display server (xtrace
# between the two): no DestroyWindow in the first case, its own in the second.
if command -v xtrace >/dev/null; then
    for when in before_first_frame while_drawing; do
        log=$work/$when.xtrace
        xtrace -n -d "$DISPLAY" -D :19 -o "$log" -- "$exe" --window --fps >"$work/$when.out" 2>&1 &
        tracer=$!
        started+=("$tracer")
        wait_window Vestrelle 20 >/dev/null || { fail "$when: no window"; continue; }
        [ $when = while_drawing ] && { wait_report $when 0 20 || fail "$when: no report"; }
        # The program is the tracer's child (its exit code is the other checks' business).
        saver=$(pgrep -P "$tracer" | head -n 1)
        reports_then=$(reports $when)
        kill -TERM "$saver"
        wait_exit "$tracer" 5
        destroyed=$(grep -c "DestroyWindow" "$log")
        if [ $when = before_first_frame ]; then
            [ "$reports_then" = 0 ] && [ "$destroyed" = 0 ] &&
                pass "SIGTERM before the first frame ends the process at once (no DestroyWindow asked)" ||
                fail "before the first frame: $reports_then reports, $destroyed DestroyWindow requests"
        else
            [ "$destroyed" -ge 1 ] &&
                pass "SIGTERM while drawing ends the loop, which destroys its windows ($destroyed DestroyWindow)" ||
                fail "while drawing: $destroyed DestroyWindow requests"
        fi
    done
fi
finish
