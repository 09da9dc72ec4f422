# Starts that a careless or hostile caller can make: many in a row, two at once,
# garbled command lines. None may crash or leave a process behind.
source "$(dirname "$0")/lib.sh"

# Closes the About window with id ID as its close box would.
close_about() {
    if [ "$os" = win32 ]; then
        "$here/tools/wine_env.sh" wine "$(dirname "$exe")/vestrelle_window_probe.exe" \
            close QuillmarshWindowClass About >/dev/null
    else
        xdotool windowclose "$1"
    fi
}

# Ends run NAME (process $pid) whatever it shows: dismisses message boxes, presses a key
# on a full-screen window. Sets $code to the exit code, or "running" after SECONDS.
drive_to_exit() {
    local seconds=$1 i
    for ((i = 0; i < seconds * 5; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        if xdotool search --onlyvisible --name '^(Debug|Error)$' >/dev/null 2>&1; then
            xdotool key Return
        elif xdotool search --onlyvisible --name '^Vestrelle$' >/dev/null 2>&1; then
            xdotool mousemove 960 540 key space
        elif id=$(xdotool search --onlyvisible --name '^About$' 2>/dev/null | head -n 1) && [ -n "$id" ]; then
            close_about "$id"
        fi
        sleep 0.2
    done
    wait_exit "$pid" 1
}

still_running() {
    local p count=0
    for p in "${started[@]}"; do kill -0 "$p" 2>/dev/null && count=$((count + 1)); done
    echo $count
}

# Fifty starts and ends in a row. Natively they run the build without sanitizers when
# the test command made one (VESTRELLE_RELEASE_SAVER): the sanitizers' start and leak
# check would be most of their time, and the other starts here keep them.
repeat_exe=$exe
[ "$os" = linux ] && [ -x "${VESTRELLE_RELEASE_SAVER:-}" ] && repeat_exe=$VESTRELLE_RELEASE_SAVER
bad=0
for ((n = 1; n <= 50; n++)); do
    exe=$repeat_exe start_saver repeat /s
    if ! wait_window Vestrelle 20 >/dev/null; then
        wait_exit "$pid" 5
        bad=$((bad + 1))
        echo "run $n: no window; code $code; $(head -c 300 "$work/repeat.out")"
        continue
    fi
    # A key that arrives before the callbacks are installed is lost: press again.
    for ((k = 0; k < 5; k++)); do
        xdotool mousemove 960 540 key space
        wait_exit "$pid" 2
        [ "$code" = running ] || break
    done
    [ "$code" = 0 ] || { bad=$((bad + 1)); echo "run $n: $code"; }
done
[ $bad = 0 ] && pass "50 starts and ends, each with code 0" || fail "$bad of 50 runs went wrong"
[ "$(still_running)" = 0 ] && pass "no process left behind" || fail "$(still_running) processes left"

# Two starts with no option at once: one runs, the other returns 0 without a window.
for ((n = 1; n <= 3; n++)); do
    start_saver twin_a; a=$pid
    start_saver twin_b; b=$pid
    wait_window Vestrelle 20 >/dev/null
    sleep 2
    alive=0
    for p in $a $b; do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)); done
    windows=$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)
    [ $alive = 1 ] && [ "$windows" = 1 ] && pass "double start $n: one instance" ||
        fail "double start $n: $alive running, $windows windows"
    xdotool mousemove 960 540 key space
    for p in $a $b; do wait_exit "$p" 10; [ "$code" = 0 ] || fail "double start $n ended with $code"; done
done

# Garbled command lines never crash: every run ends with code 0.
long=$(printf '/%.0s' $(seq 3000))
lines=(
    "$long"
    "$(printf '/p \xd0\xbf\xd1\x80\xd0\xb8 /\xff\xfe')"
    "/ / / // ///"
    "/p 99999999999999999999999999999999"
    "/p -99999999999999999999999999999999"
    "/p -1"
    "/p 0x1F"
    "/c:"
    "/"
    "/p"
    "/s$long"
)
for line in "${lines[@]}"; do
    start_saver garbled "$line"
    touch "$work/garbled.out.expected"
    drive_to_exit 30
    [ "$code" = 0 ] && pass "\"${line:0:24}\" ends with 0" || fail "\"${line:0:24}\" ended with $code"
done

finish
