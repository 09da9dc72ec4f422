# Full screen under the window managers people run, on a server of the check's own
# with two monitors side by side (the root painted white), one row a manager: none,
# openbox, i3 and xfwm4. Under each, with both monitors and then with the second turned
# off, "/s" gives each monitor one window of ours of exactly its geometry, each monitor
# shows the scene, and a key ends the run with 0. Each row first makes sure its manager
# really runs (xfwm4 without a session bus quits at once, and the row would then test
# no manager at all).
source "$(dirname "$0")/lib.sh"
if [ "$os" = win32 ]; then
    echo "Wine's windows are unmanaged in the test prefix (Managed=N): no manager ever sees them"
    exit 77
fi
need_tools Xorg xrandr xsetroot xprop xwininfo openbox i3 xfwm4 dbus-run-session

# The name the running manager gives itself: that of the live window that the root's
# _NET_SUPPORTING_WM_CHECK names (a manager that quit leaves the property behind, naming
# a window that is gone). Nothing when no manager runs.
manager_name() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$id" ] || return 0
    xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME[^=]*= "\(.*\)"$/\1/p'
}

# start_manager ROW: starts the manager of ROW on the display; sets $manager to its
# process (none for the row without one).
start_manager() {
    manager=
    case $1 in
        openbox) openbox >"$work/openbox.log" 2>&1 & manager=$! ;;
        i3)
            printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$work/i3.conf"
            i3 -c "$work/i3.conf" >"$work/i3.log" 2>&1 &
            manager=$! ;;
        xfwm4)
            # Its settings come over the session bus; the accessibility bus is of no use
            # here and would only outlive the session.
            NO_AT_BRIDGE=1 dbus-run-session -- xfwm4 >"$work/xfwm4.log" 2>&1 &
            local session=$! i
            for ((i = 0; i < 50; i++)); do
                manager=$(pgrep -P "$session" -x xfwm4) && break
                sleep 0.1
            done ;;
    esac
    [ -n "$manager" ] && started+=("$manager")
    return 0
}

# expect_manager ROW WHEN: the manager of ROW runs (its process is alive and names
# itself on the root as ROW), or with none, no manager does. Waits up to five seconds
# for one that is starting.
expect_manager() {
    local row=$1 when=$2 name i
    for ((i = 0; i < 50; i++)); do
        name=$(manager_name)
        if [ "$row" = none ]; then
            [ -z "$name" ] && { pass "none, $when: no manager runs"; return 0; }
        elif [ -n "$manager" ] && kill -0 "$manager" 2>/dev/null && [ "${name,,}" = "$row" ]; then
            pass "$row, $when: the manager runs (process $manager, \"$name\" on the root)"
            return 0
        fi
        sleep 0.1
    done
    fail "$row, $when: manager \"$name\" on the root, process ${manager:-none} $( [ -n "$manager" ] && kill -0 "$manager" 2>/dev/null && echo alive || echo gone); $(tail -n 3 "$work/$row.log" 2>/dev/null | tr '\n' ' ')"
    return 1
}

stop_manager() {
    [ -n "$manager" ] || return 0
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
}

# The focused window and its name, for a key that went astray.
focus_text() {
    local id
    id=$(xdotool getwindowfocus 2>/dev/null)
    [ -n "$id" ] || { echo "focus on nothing"; return; }
    printf 'focus on 0x%x "%s"\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
}

# run_row ROW LAYOUT: a full-screen run under the row's manager with both monitors
# (two) or the primary alone (one).
run_row() {
    local row=$1 layout=$2 what
    what="$row, $([ "$layout" = two ] && echo "two monitors" || echo "one monitor")"
    local modes_before saver_before left
    modes_before=$(xrandr --current | grep -E '^[A-Z]|\*')
    saver_before=$(xset q | sed -n '/Screen Saver:/,/^[A-Z]/p')
    start_saver "$row-$layout" /s
    wait_window Vestrelle 20 >/dev/null || fail "$what: no window within 20 s"
    # The windows go in place at once; the first frames on every monitor can take
    # seconds on a busy machine.
    expect_covered "$what" all 5 15
    xdotool key space
    wait_exit "$pid" 5
    if [ "$code" = 0 ]; then
        pass "$what: a key ends it with 0"
    else
        fail "$what: after a key: $code; $(focus_text); stacking $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //')"
        kill "$pid" 2>/dev/null
        wait_exit "$pid" 5
    fi
    # Nothing is left: no window of ours, the monitors' modes and the server's
    # screen-saver settings as they were.
    left=$(our_windows | wc -l)
    [ "$left" = 0 ] && pass "$what: no window of ours left" || fail "$what: $left windows of ours left"
    [ "$(xrandr --current | grep -E '^[A-Z]|\*')" = "$modes_before" ] && pass "$what: the modes as they were" ||
        fail "$what: the modes changed: $(xrandr --current | grep -E '\*' | tr -s ' ' | tr '\n' '|')"
    [ "$(xset q | sed -n '/Screen Saver:/,/^[A-Z]/p')" = "$saver_before" ] && pass "$what: the screen-saver settings as they were" ||
        fail "$what: the screen-saver settings changed"
}

for row in none openbox i3 xfwm4; do
    start_two_monitor_server
    started+=("$server")
    xsetroot -solid white
    start_manager $row
    if expect_manager $row "at the start"; then
        run_row $row two
        expect_manager $row "after the two-monitor run"
        xrandr --output DUMMY1 --off
        probe_outputs
        run_row $row one
        expect_manager $row "after the one-monitor run"
    fi
    stop_manager
    stop_two_monitor_server
    export DISPLAY=$outer_display
done
finish
