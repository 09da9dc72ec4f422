# Labels: quick
# A stop signal ends the run at once, whatever the frame wait: one frame a second in a
# window of its own, and full screen while covered (where the loop only waits). The
# signal comes in the middle of a frame interval, so a run that finished its wait
# first would take most of a second. Each run ends with 0; the times are printed.
# And at any moment of the start (windows opening, the scene being built, the first
# frames), on this display and on two monitors: at once (the times are printed), with
# 0, the screen saver settings and the monitors' modes left as they were.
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

# Moments after the start to signal at, in seconds: from the windows opening to the
# first frames drawn (about half a second in on an idle machine; a busy one gets there
# later, and these moments then fall before the first frames).
moments=(0.1 0.3 0.45 0.55 0.8)
# The program ends at once during the start; the bound is the frame wait's, wide enough
# for a busy machine and the sanitizers, and still short of what a user would notice.
start_limit_ms=$limit_ms

# Whether process PID catches SIGTERM yet. Before the program's own code runs (the
# dynamic loader, the sanitizers' start) a signal ends it the default way, which no
# program can change: a moment that early waits for the handler.
catches_term() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null)
    [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

# signal_during_start WHERE: a full-screen start for each moment, SIGTERM that long
# after it.
signal_during_start() {
    local where=$1 moment t0 rest settings_before settings_after at problems i
    for moment in "${moments[@]}"; do
        settings_before=$(xset q; xrandr --current)
        t0=$(date +%s%N)
        start_saver "start-$moment" /s
        rest=$(awk -v m="$moment" -v t0="$t0" -v now="$(date +%s%N)" 'BEGIN {r = m - (now - t0) / 1e9; print (r > 0 ? r : 0)}')
        sleep "$rest"
        for ((i = 0; i < 500; i++)); do
            catches_term "$pid" || ! kill -0 "$pid" 2>/dev/null && break
            sleep 0.01
        done
        signal_and_time TERM
        at=$(( (signalled - t0) / 1000000 ))
        settings_after=$(xset q; xrandr --current)
        problems=
        [ "$code" = 0 ] || problems+=" code $code;"
        [ "$ms" -le $start_limit_ms ] || problems+=" took over $start_limit_ms ms;"
        [ "$settings_after" = "$settings_before" ] ||
            problems+=" the server's settings changed: $(diff <(echo "$settings_before") <(echo "$settings_after") | grep '^[<>]' | head -n 4 | tr '\n' ' ')"
        if [ -z "$problems" ]; then
            pass "$where, SIGTERM $at ms after the start: ends with 0 after $ms ms, settings unchanged"
        else
            fail "$where, SIGTERM $at ms after the start: ends after $ms ms;$problems $(grep -v '^- ' "$work/start-$moment.out" | head -c 200)"
        fi
        [ "$code" = running ] && { kill -9 "$pid"; wait_exit "$pid" 2; }
    done
}

signal_during_start "full screen at ${width}x$height"
if command -v Xorg >/dev/null && command -v xrandr >/dev/null; then
    start_two_monitor_server
    started+=("$server")
    signal_during_start "two monitors"
    stop_two_monitor_server
    export DISPLAY=$outer_display
fi

# Before the first frame (and while a frame is being drawn) a stop signal ends the
# process at once, leaving the windows to the server; between frames it ends the loop,
# which destroys its windows and context itself. Told apart by what the program asks of
# the display server (xtrace between the two): no DestroyWindow in the first case, its
# own in the second. Two frames a second: the signal lands between frames.
if command -v xtrace >/dev/null; then
    for when in before_first_frame between_frames; do
        log=$work/$when.xtrace
        xtrace -n -d "$DISPLAY" -D :19 -o "$log" -- "$exe" --window --fps --max-fps 2 >"$work/$when.out" 2>&1 &
        tracer=$!
        started+=("$tracer")
        wait_window Vestrelle 20 >/dev/null || { fail "$when: no window"; continue; }
        [ $when = between_frames ] && { wait_report $when 0 20 || fail "$when: no report"; }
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
                pass "SIGTERM between frames ends the loop, which destroys its windows ($destroyed DestroyWindow)" ||
                fail "between frames: $destroyed DestroyWindow requests"
        fi
    done
fi
finish
