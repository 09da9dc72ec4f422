# While an instance started with no option runs, a second start with no option or with
# "/p" returns 0 at once; "/s" starts are never blocked.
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
    sleep 3
    wait_exit "$pid" 1; [ "$code" = running ] && pass "/s runs beside the first" || fail "/s was blocked"
    kill "$pid" 2>/dev/null
    wait_exit "$first" 1; [ "$code" = running ] && pass "first still runs" || fail "first ended"
else
    fail "no window from the first start"
fi

finish
