# Labels: quick
# While an instance started with no option runs, a second start with no option or with
# "/p" returns 0 at once; "/s" starts are never blocked. An instance killed outright
# (SIGKILL, no chance to clean up) leaves no guard behind. On Linux the guard holds
# within a session: a start on another X display, or as another user, runs.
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
    if [ "$os" = linux ]; then
        # Proof that it got past the guard: on X the first holds the keyboard, and the
        # second says that it cannot cover the screen without it.
        wait_exit "$pid" 15
        [ "$code" = 2 ] && grep -q "^vestrelle: another program holds the keyboard" "$work/run.out" &&
            pass "/s gets past the guard, to the first's keyboard grab" ||
            fail "/s beside the first: $code; $(head -c 300 "$work/run.out")"
    else
        # Proof that it got past the guard: its own window beside the first one.
        for ((i = 0; i < 200; i++)); do
            [ "$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)" -ge 2 ] && break
            sleep 0.1
        done
        windows=$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)
        wait_exit "$pid" 0
        [ "$code" = running ] && [ "$windows" -ge 2 ] && pass "/s runs beside the first, in a window of its own" ||
            fail "/s beside the first: $code, $windows windows"
    fi
    kill "$pid" 2>/dev/null
    wait_exit "$first" 1; [ "$code" = running ] && pass "first still runs" || fail "first ended"
else
    fail "no window from the first start"
fi
kill "$first" 2>/dev/null
wait_exit "$first" 10

# One per session, not per machine: while a bare run holds display A, a bare run and a
# preview on display B draw, and so does another user's preview on A; a second bare run
# on A by the same user still ends with 0 at once. (Another user's bare run on A would
# meet the first's keyboard grab, not the guard.)
if [ "$os" = linux ]; then
    make_saver_user
    chmod o+x "$work"
    number=$(free_display_number 141 149) || { echo "no free display number in the 140s"; exit 77; }
    other=:$number
    Xvfb "$other" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    started+=("$!")
    for ((i = 0; i < 50; i++)); do xdpyinfo -display "$other" >/dev/null 2>&1 && break; sleep 0.1; done

    # Runs the program as WHO (me or other) on DISPLAY with ARGS; a preview gets a test
    # host on that display first. Sets $pid, and $host for a preview.
    start_on() {
        local who=$1 display=$2 i; shift 2
        host=
        if [ "${1:-}" = /p ]; then
            : >"$work/host.out"
            DISPLAY=$display "$bin/vestrelle_x_host" 320 240 <"$work/forever" >"$work/host.out" 2>&1 &
            started+=("$!")
            for ((i = 0; i < 50; i++)); do
                host=$(awk '/^window/ {print $2; exit}' "$work/host.out")
                [ -n "$host" ] && break
                sleep 0.1
            done
            set -- /p "$host"
        fi
        if [ "$who" = other ]; then
            display=$display as_user "$exe" "$@" >"$out" 2>&1 &
        else
            DISPLAY=$display "$exe" "$@" >"$out" 2>&1 &
        fi
        pid=$!
        started+=("$pid")
    }

    # True once run $pid draws on DISPLAY: a full-screen window there, or a child in the
    # preview's host.
    draws_on() {
        local display=$1 i
        for ((i = 0; i < 200; i++)); do
            kill -0 "$pid" 2>/dev/null || return 1
            if [ -n "$host" ]; then
                xwininfo -display "$display" -children -id "$host" 2>/dev/null | grep -q '^ *1 child' && return 0
            else
                [ -n "$(DISPLAY=$display xdotool search --onlyvisible --name '^Vestrelle$' 2>/dev/null)" ] && return 0
            fi
            sleep 0.1
        done
        return 1
    }

    mkfifo "$work/forever"
    sleep 600 >"$work/forever" &
    started+=("$!")
    start_saver holder
    holder=$pid
    if wait_window Vestrelle 20 >/dev/null; then
        # WHO DISPLAY ARGS OUTCOME
        rows=(
            "me $other - draws"
            "me $other /p draws"
            "other $DISPLAY /p draws"
            "me $DISPLAY - ends"
        )
        for row in "${rows[@]}"; do
            read -r who display args outcome <<<"$row"
            [ "$args" = - ] && args=""
            name="${args:-bare run} on $display as $([ "$who" = me ] && echo the same || echo another) user"
            # A file a row: runuser, ended, says so on its way out.
            out=$work/session${#started[@]}.out
            start_on "$who" "$display" $args
            if [ "$outcome" = draws ]; then
                draws_on "$display" && pass "$name draws" ||
                    fail "$name: no drawing; $(head -c 300 "$out")"
                kill "$pid" 2>/dev/null
                wait_exit "$pid" 10
            else
                wait_exit "$pid" 10
                [ "$code" = 0 ] && [ ! -s "$out" ] && pass "$name ends with 0, silently" ||
                    fail "$name: $code; $(head -c 300 "$out")"
            fi
        done
    else
        fail "no window from the bare run on $DISPLAY"
    fi
    kill "$holder" 2>/dev/null
    wait_exit "$holder" 10
    remove_saver_user
fi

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
