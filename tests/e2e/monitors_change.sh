# Monitors that come and go during a full-screen run, on a server of the check's own
# (two monitors side by side, a third output off at the start): the second monitor
# turned off and on again, a monitor that was off at the start added, the primary
# turned off. After each change every monitor shows the scene (or, with the scene on the
# primary only, the primary shows it and the others are black), no window of ours lies
# outside the monitors, and a key still ends the run with 0.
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

# The monitors now, one line each: NAME W H X Y (the primary first).
monitors_now() {
    xrandr --current | awk '/^[A-Z]/ && /[0-9]+x[0-9]+\+[0-9]+\+[0-9]+/ {
        match($0, /[0-9]+x[0-9]+\+[0-9]+\+[0-9]+/); g = substr($0, RSTART, RLENGTH)
        split(g, a, /[x+]/); line = $1 " " a[1] " " a[2] " " a[3] " " a[4]
        if ($3 == "primary") print line; else rest = rest line "\n" } END { printf "%s", rest }'
}

# expect_covered WHAT SETTING: every monitor covered within 3 seconds, as SETTING says.
expect_covered() {
    local what=$1 setting=$2 shot=$work/shot.png i ok lines
    for ((i = 0; i < 15; i++)); do
        sleep 0.2
        screenshot "$shot"
        ok=yes
        lines=$(monitors_now)
        local first=yes name w h x y red dark
        while read -r name w h x y; do
            red=$(monitor_pixels "$shot" "$x" "$y" "$w" "$h" red)
            if [ $first = yes ] || [ "$setting" = all ]; then
                [ "$red" -gt 300 ] || ok=no
            else
                dark=$(monitor_pixels "$shot" "$x" "$y" "$w" "$h" dark)
                [ "$dark" = $((w / 10 * h / 10)) ] || ok=no
            fi
            first=no
        done <<<"$lines"
        [ $ok = yes ] && break
    done
    [ $ok = yes ] && pass "$what: every monitor covered ($(echo "$lines" | awk '{print $1}' | tr '\n' ' '))" ||
        fail "$what: not every monitor covered as set ($lines)"
    # Every window of ours lies on a monitor.
    local id geometry wx wy ww wh inside
    for id in $(xdotool search --onlyvisible --name '^Vestrelle$' 2>/dev/null); do
        read -r wx wy ww wh < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
        inside=$(awk -v x="$wx" -v y="$wy" -v w="$ww" -v h="$wh" '$4 == x && $5 == y && $2 == w && $3 == h {print "yes"}' <<<"$lines")
        [ "$inside" = yes ] || fail "$what: a window at ${ww}x$wh+$wx+$wy covers no monitor"
    done
}

run() {
    local setting=$1
    xrandr --output DUMMY0 --mode p1024 --primary --pos 0x0 --output DUMMY1 --mode p800 --right-of DUMMY0 \
        --output DUMMY2 --off
    probe_outputs
    xsetroot -solid white 2>/dev/null
    start_saver "changes-$setting" --monitors "$setting" /s
    wait_window Vestrelle 20 >/dev/null || { fail "$setting: no window"; return; }
    expect_covered "$setting: at the start" "$setting"
    xrandr --output DUMMY1 --off
    probe_outputs
    expect_covered "$setting: the second monitor turned off" "$setting"
    xrandr --output DUMMY1 --mode p800 --right-of DUMMY0
    probe_outputs
    expect_covered "$setting: the second monitor on again" "$setting"
    xrandr --output DUMMY2 --mode p800 --right-of DUMMY1
    probe_outputs
    expect_covered "$setting: a third monitor added" "$setting"
    xrandr --output DUMMY1 --primary
    xrandr --output DUMMY0 --off
    probe_outputs
    expect_covered "$setting: the primary turned off" "$setting"
    xdotool key space
    wait_exit "$pid" 15
    [ "$code" = 0 ] && pass "$setting: a key ends it with 0" || fail "$setting: after a key: $code"
}

run all
run primary
stop_two_monitor_server
finish
