# The desk as it was found: on a server with two monitors whose primary offers a faster
# mode at its current size, a full-screen run changes no monitor's mode and leaves the
# server's screen-saver settings as the user set them, during the run and after it;
# so does every other way out: a stop signal at several moments from start to end
# (Linux), and each fatal failure the checks can provoke. No window of ours is left.
source "$(dirname "$0")/lib.sh"
need_tools Xorg xrandr xset
suffix=""
[ "$os" = win32 ] && suffix=.scr
start_two_monitor_server
# A screen-saver timeout of the user's own, so that a change to it shows.
xset s 300 120

# Each output's current mode and rate, and the screen-saver settings.
desk_state() {
    xrandr --current | awk '/^[A-Z]/ {out = $1} /\*/ {print out, $1, $2}'
    xset q | grep -A 2 '^Screen Saver'
}
before=$(desk_state)
echo "$before"
grep -q 'DUMMY0 1024x768 60' <<<"$before" || fail "the primary is not at its 60 Hz mode: $before"

# Compares the desk with how it was found; WHAT names the moment.
expect_desk() {
    local now
    now=$(desk_state)
    [ "$now" = "$before" ] && pass "$1: modes and screen-saver settings as found" ||
        fail "$1: the desk changed: $(diff <(echo "$before") <(echo "$now") | grep '^[<>]' | tr '\n' ' ')"
}

# Expects no window of ours after a run.
expect_no_window() {
    local left
    left=$(xdotool search --name '^Vestrelle$' 2>/dev/null | wc -l)
    [ "$left" = 0 ] && pass "$1: no window left" || fail "$1: $left windows left"
}

# Waits up to SECONDS for process PID to end, dismissing every failure box on the way
# (Windows: boxes are windows captioned "Error" or "Debug"; Linux: lines on standard
# error). Sets $code.
end_through_boxes() {
    local p=$1 seconds=$2 i box
    for ((i = 0; i < seconds * 5; i++)); do
        kill -0 "$p" 2>/dev/null || break
        if [ "$os" = win32 ]; then
            for box in Error Debug; do
                if xdotool search --name "^$box\$" >/dev/null 2>&1; then
                    sleep 0.3
                    xdotool key Return
                fi
            done
        fi
        sleep 0.2
    done
    wait_exit "$p" 5
}

# A run ended by a key, looked at while it draws.
start_saver keyed /s
if wait_window Vestrelle 20 >/dev/null; then
    wait_screen_change 20 || fail "no frame drawn"
    expect_desk "while drawing"
else
    fail "no window"
fi
xdotool key space
wait_exit "$pid" 15
[ "$code" = 0 ] && pass "a key ends the run with 0" || fail "after a key: $code"
expect_desk "after a key"
expect_no_window "after a key"

# A stop signal before the window, between the window and the first frame, and while
# drawing. The Windows program gets no signals under Wine.
if [ "$os" = linux ]; then
    for delay in 0.05 0.3 0.6 0.9 1.5 3; do
        start_saver "term-$delay" /s
        sleep "$delay"
        kill -TERM "$pid"
        wait_exit "$pid" 15
        [ "$code" != running ] && pass "SIGTERM after $delay s ends the run ($code)" ||
            fail "SIGTERM after $delay s: still running"
        expect_desk "SIGTERM after $delay s"
        expect_no_window "SIGTERM after $delay s"
    done
fi

# Fatal failures: a context too old for the scene, shaders and meshes cut short. Their
# leak checks are off: the failure ends the window library and so unloads the driver,
# whose kept strings could then no longer be told by their library's name.
saved_asan=${ASAN_OPTIONS-}
export ASAN_OPTIONS="${saved_asan:+$saved_asan:}detect_leaks=0"
export MESA_GL_VERSION_OVERRIDE=2.1
start_saver oldgl /s
unset MESA_GL_VERSION_OVERRIDE
touch "$work/oldgl.out.expected"
end_through_boxes "$pid" 20
[ "$code" = 0 ] && pass "OpenGL 2.1 ends with 0" || fail "OpenGL 2.1: $code"
expect_desk "OpenGL 2.1"
expect_no_window "OpenGL 2.1"
for damaged in "$bin"/vestrelle-cut-*"$suffix"; do
    [ -f "$damaged" ] || continue
    name=$(basename "$damaged" "$suffix")
    exe=$damaged start_saver "$name" /s
    touch "$work/$name.out.expected"
    end_through_boxes "$pid" 20
    [ "$code" = 0 ] && pass "$name ends with 0" || fail "$name: $code"
    expect_desk "$name"
    expect_no_window "$name"
done
export ASAN_OPTIONS=$saved_asan

stop_two_monitor_server
finish
