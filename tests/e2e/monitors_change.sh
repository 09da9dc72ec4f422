# Monitors that come and go or change during a full-screen run, on a server of the
# check's own (two monitors side by side, a third output off at the start): the second
# monitor turned off and on again, a monitor that was off at the start added, the
# primary turned off; and in a run of their own, the two monitors swapping places, the
# primary switched to a smaller mode, and another monitor made the primary with nothing
# else changed. After each change every monitor has one window of ours of exactly its
# geometry and shows the scene (or, with the scene on the primary only, the primary
# shows it and the others are black), and a key still ends the run with 0.
source "$(dirname "$0")/lib.sh"
need_tools Xorg xrandr
if [ "$os" = win32 ]; then
    # Wine's desktop keeps the monitors it started with and tells its programs of no
    # change: a monitor added later stays uncovered, a removed one keeps its window.
    echo "Wine passes no monitor changes on to its programs"
    exit 77
fi
start_two_monitor_server
xrandr --addmode DUMMY2 p800
# A smaller mode the primary switches to during a run.
xrandr --newmode p640 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
xrandr --addmode DUMMY0 p640

run() {
    local setting=$1
    xrandr --output DUMMY0 --mode p1024 --primary --pos 0x0 --output DUMMY1 --mode p800 --right-of DUMMY0 \
        --output DUMMY2 --off
    probe_outputs
    xsetroot -solid white 2>/dev/null
    start_saver "changes-$setting" --monitors "$setting" /s
    wait_window Vestrelle 20 >/dev/null || { fail "$setting: no window"; return; }
    expect_covered "$setting: at the start" "$setting" 5 15
    xrandr --output DUMMY1 --off
    probe_outputs
    expect_covered "$setting: the second monitor turned off" "$setting" 10
    xrandr --output DUMMY1 --mode p800 --right-of DUMMY0
    probe_outputs
    expect_covered "$setting: the second monitor on again" "$setting" 10
    xrandr --output DUMMY2 --mode p800 --right-of DUMMY1
    probe_outputs
    expect_covered "$setting: a third monitor added" "$setting" 10
    xrandr --output DUMMY1 --primary
    xrandr --output DUMMY0 --off
    probe_outputs
    expect_covered "$setting: the primary turned off" "$setting" 10
    xdotool key space
    wait_exit "$pid" 15
    [ "$code" = 0 ] && pass "$setting: a key ends it with 0" || fail "$setting: after a key: $code"
}

# A monitor that moves or changes its mode, and a new primary, take no monitor away or
# add one: the run follows them all the same, each window over its monitor within about
# a second and a half.
run_reshaped() {
    local setting=$1
    xrandr --output DUMMY0 --mode p1024 --primary --pos 0x0 --output DUMMY1 --mode p800 --right-of DUMMY0 \
        --output DUMMY2 --off
    probe_outputs
    xsetroot -solid white 2>/dev/null
    start_saver "reshaped-$setting" --monitors "$setting" /s
    wait_window Vestrelle 20 >/dev/null || { fail "$setting: no window"; return; }
    expect_covered "$setting: at the start" "$setting" 5 15
    xrandr --output DUMMY0 --pos 800x0 --output DUMMY1 --pos 0x0
    probe_outputs
    expect_covered "$setting: the two monitors swapped places" "$setting" 1.5
    xrandr --output DUMMY0 --mode p640
    probe_outputs
    expect_covered "$setting: the primary switched to 640 x 480" "$setting" 1.5
    xrandr --output DUMMY1 --primary
    probe_outputs
    # With the scene on the primary only, the new primary's window builds a scene of its
    # own first, which takes seconds on a busy machine: placed as fast, shown later.
    expect_covered "$setting: the other monitor made the primary" "$setting" 1.5 10
    xdotool key space
    wait_exit "$pid" 15
    [ "$code" = 0 ] && pass "$setting: a key ends it with 0" || fail "$setting: after a key: $code"
    [ "$code" = running ] && { kill "$pid"; wait_exit "$pid" 5; }
}

run all
run primary
run_reshaped all
run_reshaped primary
stop_two_monitor_server
finish
