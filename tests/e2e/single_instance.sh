# Labels: quick
# While an instance started with no option runs, a second start with no option or with
# "/p" returns 0 at once; "/s" starts are never blocked. An instance killed outright
# (SIGKILL, no chance to clean up) leaves no guard behind.
source "$(dirname "$0")/lib.sh"

start_saver first
first=$pid
if wait_window Vestrelle 20 >/dev/null; then
    start_saver second
    wait_exit "$pid" 10
    [ "$code" = 0 ] && pass "second start with no option returns 0" || fail "second start: $code"

    start_saver preview /p 12345
    wait_exit "$pid" 10
    [ "$code" = 0 ] && pass "second start with /p returns 0" || fail "second /p start: $code"
    sleep 0.5
    # A blocked start shows nothing, not even the failed preview's box.
    no_unexpected_boxes

    windows=$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)
    [ "$windows" = 1 ] && pass "one window" || fail "$windows windows"

    start_saver run /s
    # Proof that it got past the guard: its own window beside the first one.
    for ((i = 0; i < 200; i++)); do
        [ "$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)" -ge 2 ] && break
        sleep 0.1
    done
    windows=$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)
    wait_exit "$pid" 0
    [ "$code" = running ] && [ "$windows" -ge 2 ] && pass "/s runs beside the first, in a window of its own" ||
        fail "/s beside the first: $code, $windows windows"
    kill "$pid" 2>/dev/null
    wait_exit "$first" 1; [ "$code" = running ] && pass "first still runs" || fail "first ended"
else
    fail "no window from the first start"
fi
kill "$first" 2>/dev/null
wait_exit "$first" 10

# Killed with no chance to release anything, the holder's guard goes with it.
if [ "$os" = linux ]; then
    start_saver killed
    if wait_window Vestrelle 20 >/dev/null; then
        kill -KILL "$pid"
        wait_exit "$pid" 5
        for ((i = 0; i < 50; i++)); do
            [ -z "$(xdotool search --onlyvisible --name '^Vestrelle$')" ] && break
            sleep 0.1
        done
        start_saver after_kill
        if wait_window Vestrelle 20 >/dev/null; then
            pass "a start after the holder was killed with SIGKILL runs"
            xdotool mousemove 960 540 key space
            wait_exit "$pid" 10
        else
            wait_exit "$pid" 0
            fail "after SIGKILL of the holder, a start shows no window (code $code)"
        fi
    else
        fail "no window from the start to be killed"
    fi
fi

finish
