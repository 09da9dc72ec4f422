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
    # The start that lost the guard ends by itself: wait for one of the two to end.
    for ((i = 0; i < 100; i++)); do
        alive=0
        for p in $a $b; do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)); done
        [ $alive -le 1 ] && break
        sleep 0.1
    done
    windows=$(xdotool search --onlyvisible --name '^Vestrelle$' | wc -l)
    [ $alive = 1 ] && [ "$windows" = 1 ] && pass "double start $n: one instance" ||
        fail "double start $n: $alive running, $windows windows"
    xdotool mousemove 960 540 key space
    for p in $a $b; do wait_exit "$p" 10; [ "$code" = 0 ] || fail "double start $n ended with $code"; done
done

# Garbled command lines never crash: every run ends with code 0, or with 2 and one line
# where a preview names no window to draw in.
long=$(printf '/%.0s' $(seq 3000))
lines=(
    "0 $long"
    "2 $(printf '/p \xd0\xbf\xd1\x80\xd0\xb8 /\xff\xfe')"
    "0 / / / // ///"
    "2 /p 99999999999999999999999999999999"
    "2 /p -99999999999999999999999999999999"
    "2 /p -1"
    "2 /p 0x1F"
    "0 /c:"
    "0 /"
    "2 /p"
    "0 /s$long"
)
for entry in "${lines[@]}"; do
    expected=${entry%% *}
    line=${entry#* }
    start_saver garbled "$line"
    drive_to_exit 30
    [ "$code" = "$expected" ] && pass "\"${line:0:24}\" ends with $code" ||
        fail "\"${line:0:24}\" ended with $code, not $expected; $(head -c 200 "$work/garbled.out")"
done

# No display at all. Forced onto X (--x11): the window library cannot start, the window
# cannot open, each said in its line, and the run ends with 0 at once. Left to choose,
# with no compositor either (no runtime folder, no WAYLAND_DISPLAY): one line naming
# both, code 2, and nothing from the Wayland library besides.
if [ "$os" = linux ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$exe" /s --x11 >"$work/no_display.out" 2>&1 &
    pid=$!
    started+=("$pid")
    touch "$work/no_display.out.expected"
    wait_exit "$pid" 10
    if [ "$code" = 0 ] && grep -q "^Debug: Failed to initialize GLFW" "$work/no_display.out" &&
        grep -q "^Debug: Failed to open window" "$work/no_display.out"; then
        pass "no X display, --x11: both failures said, code 0"
    else
        fail "no X display, --x11: code $code; $(head -c 300 "$work/no_display.out")"
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$exe" /s >"$work/no_screen.out" 2>&1 &
    pid=$!
    started+=("$pid")
    wait_exit "$pid" 10
    if [ "$code" = 2 ] && [ "$(wc -l <"$work/no_screen.out")" = 1 ] &&
        grep -q "^vestrelle: no Wayland compositor .*no X display" "$work/no_screen.out"; then
        pass "no display of either kind: one line, code 2"
    else
        fail "no display of either kind: code $code; $(head -c 300 "$work/no_screen.out")"
    fi
fi

# Help, however it is asked for: the same text and nothing else, code 0 at once, never
# a run (which would wait for input).
[ "$os" = linux ] && for word in --help -h -help --HELP; do
    start_saver "help$word" "$word"
    wait_exit "$pid" 10
    if [ "$code" = 0 ] && head -n 1 "$work/help$word.out" | grep -q "^Usage: vestrelle" &&
        cmp -s "$work/help$word.out" "$work/help--help.out"; then
        pass "$word: the help ($(wc -l <"$work/help$word.out") lines), code 0"
    else
        [ "$code" = running ] && xdotool mousemove 960 540 key space
        fail "$word: code $code; $(head -c 300 "$work/help$word.out")"
    fi
done

# A window id from a host that is none, or names no window: one line naming it and code
# 2 at once, never a run of its own (which would wait for input).
refusals=(
    "junk|/p junk"
    "\"0\"|/p 0"
    "99999999999|/p 99999999999"
    "no window 0x3ffffff0|/p 0x3ffffff0"
)
[ "$os" = linux ] && refusals+=(
    "garbage|--window-id garbage"
    "\"0\"|--window-id 0"
    "99999999999|--window-id 99999999999"
    "\"\" after --window-id|--window-id"
    "no window 0x3ffffff0|--window-id 0x3ffffff0"
    "\"junk\" in XSCREENSAVER_WINDOW|env XSCREENSAVER_WINDOW=junk --root"
    "\"0\" in XSCREENSAVER_WINDOW|env XSCREENSAVER_WINDOW=0"
    "no window 0x3ffffff0|env XSCREENSAVER_WINDOW=1073741808 --fps"
    "\"junk\" after --|-- junk"
    "\"--window\" after --|--fps -- --window /s"
)
for entry in "${refusals[@]}"; do
    named=${entry%%|*}
    read -r -a words <<<"${entry#*|}"
    if [ "${words[0]}" = env ]; then
        env "${words[1]}" "$exe" "${words[@]:2}" >"$work/refused.out" 2>&1 &
        pid=$!
        started+=("$pid")
    else
        start_saver refused "${words[@]}"
    fi
    wait_exit "$pid" 10
    lines_out=$(grep -c "^vestrelle: " "$work/refused.out")
    if [ "$code" = 2 ] && [ "$lines_out" = 1 ] && grep -qF -- "$named" "$work/refused.out"; then
        pass "${entry#*|}: refused with code 2: $(grep "^vestrelle: " "$work/refused.out")"
    else
        [ "$code" = running ] && xdotool mousemove 960 540 key space
        fail "${entry#*|}: code $code, $lines_out lines; $(head -c 300 "$work/refused.out")"
    fi
done

# A window id that names a window, but none to draw in: an InputOnly window, a window of
# another screen of the display, a host that goes away while the program starts (timed
# from the window library's start, when the program looks at the host, so that it goes
# between that look and the program's own window). Each is refused as a window id that
# names no window is: one line on standard error naming it, code 2, and no window of
# ours left.
x_host="$bin/vestrelle_x_host"
if [ "$os" = linux ] && [ -x "$x_host" ]; then
    # A display of the check's own with two screens, for the window of the other one.
    number=$(free_display_number 141 149) || number=
    if [ -n "$number" ] && command -v Xvfb >/dev/null; then
        Xvfb ":$number" -screen 0 640x480x24 -screen 1 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        two_screens=$!
        started+=("$two_screens")
        for ((i = 0; i < 50; i++)); do xdpyinfo -display ":$number" >/dev/null 2>&1 && break; sleep 0.1; done
    fi
    # WHAT|DISPLAY OF THE HOST|DISPLAY OF THE PROGRAM|HOST OPTIONS
    host_refusals=(
        "an InputOnly window|$DISPLAY|$DISPLAY|--input-only"
        "a window of screen 1, the program on screen 0|:$number.1|:$number.0|"
        "a host destroyed 20 ms into the start|$DISPLAY|$DISPLAY|--destroy-after 20"
        "a host destroyed 40 ms into the start|$DISPLAY|$DISPLAY|--destroy-after 40"
    )
    for entry in "${host_refusals[@]}"; do
        IFS='|' read -r what host_display saver_display options <<<"$entry"
        read -r -a host_options <<<"$options"
        if ! DISPLAY=$host_display xdpyinfo >/dev/null 2>&1; then
            fail "$what: no display $host_display for the host"
            continue
        fi
        coproc host { DISPLAY=$host_display exec "$x_host" "${host_options[@]}" 320 240; }
        read -r _ _ id <&"${host[0]}"
        DISPLAY=$saver_display "$exe" --window-id "$id" >"$work/host_refused.out" 2>"$work/host_refused.err" &
        pid=$!
        started+=("$pid")
        wait_exit "$pid" 10
        [ "$code" = running ] && { kill "$pid"; wait_exit "$pid" 5; }
        # The host that goes away must have gone, or the row tried nothing.
        gone=
        [[ "$options" = --destroy-after* ]] && { read -t 2 -r gone <&"${host[0]}" || gone="never destroyed"; }
        left=$(DISPLAY=$saver_display our_windows | wc -l)
        echo quit >&"${host[1]}"
        wait "$host_PID" 2>/dev/null
        err_lines=$(grep -c '' "$work/host_refused.err")
        if [ "$code" = 2 ] && [ "$err_lines" = 1 ] && grep -qi "^vestrelle: .*$id" "$work/host_refused.err" &&
            [ "$left" = 0 ] && [ "${gone:-destroyed}" = destroyed ]; then
            pass "--window-id $id, $what: refused with code 2: $(cat "$work/host_refused.err")"
        else
            fail "--window-id $id, $what: code $code, $err_lines lines on standard error, $left windows of ours left${gone:+, host $gone}: $(head -c 300 "$work/host_refused.err" | tr '\n' '|')"
        fi
    done
    [ -n "${two_screens:-}" ] && { kill "$two_screens"; wait "$two_screens" 2>/dev/null; }
fi

finish
