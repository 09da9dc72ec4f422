# The settings file that the daemon's settings program reads: every value it can put on
# the command line is one the program takes without a word, and does what it says; and
# the frame-rate cap of "--max-fps" and of each mode's default.
# The frame-rate slider's values (as the daemon writes them: --delay, microseconds from
# one frame to the next) set the rate that "--fps" reports, in a host window; the
# monitors choice shows the scene on both monitors of a two-monitor desk, or on the
# primary only with the other black.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "the daemons' settings: Linux build only"; exit 77; }
need_tools Xorg xrandr
x_host="$bin/vestrelle_x_host"
[ -x "$x_host" ] || { echo "no $x_host"; exit 77; }
export ASAN_OPTIONS=detect_leaks=0

# One line per setting: KIND|ARGUMENTS, for each value the setting can put on the line
# (a slider's lowest, default, middle and highest; a choice's every option).
python3 - "$here/resources/linux/vestrelle.xml" >"$work/values" <<'PY'
import sys
import xml.dom.minidom

saver = xml.dom.minidom.parse(sys.argv[1]).documentElement
for number in saver.getElementsByTagName("number"):
    low, high = int(number.getAttribute("low")), int(number.getAttribute("high"))
    default = int(number.getAttribute("default"))
    for value in sorted({low, default, (low + high) // 2, high}):
        print("number|" + number.getAttribute("arg").replace("%", str(value)))
for boolean in saver.getElementsByTagName("boolean"):
    print("boolean|" + boolean.getAttribute("arg-set"))
for select in saver.getElementsByTagName("select"):
    for option in select.getElementsByTagName("option"):
        print("select|" + option.getAttribute("arg-set"))
PY
[ -s "$work/values" ] && pass "settings read: $(tr '\n' ' ' <"$work/values")" || fail "no setting read"

# Frames a second that the reports of $work/NAME.out give, from the second report on
# (the first counts the start-up); empty when there are fewer than two.
reported_fps() {
    awk '/frames in/ {n++; if (n > 1) {f += $2; s += $5}} END {if (s > 0) printf "%.1f", f / s}' "$work/$1.out"
}

# Each slider value for three seconds (with the report, the file's other setting) in a small host window, where frames are cheap.
coproc host { "$x_host" 160 120 0 0; }
read -r _ _ host_id <&"${host[0]}"
declare -A fps_of
while IFS='|' read -r kind words; do
    [ "$kind" = number ] || continue
    read -r -a arguments <<<"$words"
    name=delay${arguments[1]}
    start_saver "$name" --window-id "$host_id" --fps "${arguments[@]}"
    sleep 3.5
    kill -TERM "$pid"
    wait_exit "$pid" 5
    fps=$(reported_fps "$name")
    fps_of[${arguments[1]}]=${fps:-0}
    if grep -v "frames in" "$work/$name.out" | grep -q "^vestrelle:"; then
        fail "$words: $(grep -v "frames in" "$work/$name.out" | grep "^vestrelle:")"
    elif [ "$code" != 0 ] || [ -z "$fps" ]; then
        fail "$words: code $code, no frame rate; $(head -c 300 "$work/$name.out")"
    fi
done <"$work/values"
# The frame-rate cap from the option to the loop, and the defaults: 60 in a host window,
# 30 in a preview; a late frame moves the schedule instead of letting the next ones
# hurry, so "--max-fps 5" never shows more than 6 frames a second.
caps=("5|--max-fps 5 --window-id $host_id" "60|--window-id $host_id" "30|/p $host_id" "5|--delay 0 --max-fps 5 --window-id $host_id")
for entry in "${caps[@]}"; do
    cap=${entry%%|*}
    read -r -a arguments <<<"${entry#*|}"
    start_saver cap "${arguments[@]}" --fps
    sleep 3.5
    kill -TERM "$pid"
    wait_exit "$pid" 5
    fps=$(reported_fps cap)
    awk -v f="${fps:-0}" -v cap="$cap" 'BEGIN {exit !(f > 0 && f <= cap * 1.1 + 1 && (cap > 5 || f >= cap * 0.75))}' &&
        pass "\"${entry#*|}\": $fps frames a second (cap $cap)" ||
        fail "\"${entry#*|}\": ${fps:-no} frames a second, cap $cap; code $code; $(grep -v "frames in" "$work/cap.out" | grep "^vestrelle" | head -n 2)"
done
echo quit >&"${host[1]}"
# A delay of D microseconds caps the rate at 1000000 / D; the longest delays are
# followed closely, the shorter ones at least beat them, and 0 caps nothing.
for delay in "${!fps_of[@]}"; do
    fps=${fps_of[$delay]}
    if [ "$delay" = 0 ]; then
        awk -v f="$fps" -v slow="${fps_of[50000]:-20}" 'BEGIN {exit !(f > 1.25 * slow)}' &&
            pass "--delay 0: no cap, $fps frames a second" || fail "--delay 0: $fps frames a second"
        continue
    fi
    awk -v f="$fps" -v d="$delay" 'BEGIN {cap = 1e6 / d; exit !(f <= 1.1 * cap + 1 && (d < 50000 || f >= 0.75 * cap))}' &&
        pass "--delay $delay: $fps frames a second (at most $((1000000 / delay)))" ||
        fail "--delay $delay: $fps frames a second, the cap is $((1000000 / delay))"
done

# Each monitors choice, full screen on two monitors.
start_two_monitor_server
while IFS='|' read -r kind words; do
    [ "$kind" = select ] || continue
    read -r -a arguments <<<"$words"
    name=monitors${#arguments[@]}
    start_saver "$name" "${arguments[@]}" /s
    both=yes
    [ "$words" = "--monitors primary" ] && both=no
    shot=$work/$name.png
    for ((i = 0; i < 40; i++)); do
        sleep 0.5
        screenshot "$shot"
        first=$(monitor_pixels "$shot" 0 0 1024 768 red)
        second=$(monitor_pixels "$shot" 1024 0 800 600 red)
        [ "$first" -gt 600 ] || continue
        [ $both = no ] || [ "$second" -gt 400 ] || continue
        break
    done
    dark=$(monitor_pixels "$shot" 1024 0 800 600 dark)
    what="\"${words:-the default}\""
    shown=no
    if [ $both = yes ]; then
        [ "$second" -gt 400 ] && shown=yes
    else
        [ "$dark" = 4800 ] && shown=yes
    fi
    if [ "$first" -gt 600 ] && [ $shown = yes ]; then
        pass "$what: primary $first/7680 red, second monitor $second/4800 red, $dark/4800 dark"
    else
        fail "$what: primary $first/7680 red, second monitor $second/4800 red, $dark/4800 dark"
    fi
    xdotool key space
    wait_exit "$pid" 10
    grep -q "^vestrelle:" "$work/$name.out" && fail "$what: $(grep "^vestrelle:" "$work/$name.out")"
done <"$work/values"
stop_two_monitor_server
finish
