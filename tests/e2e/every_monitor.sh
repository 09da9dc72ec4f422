# Full screen on a desk of two monitors of different sizes (an X server of its own with
# two outputs, the root painted white): "/s" shows the scene on both monitors, no white
# pixel anywhere; a key or a click on either window ends the run with 0 and leaves no
# window. With the monitors setting at "primary" ("--monitors primary" on Linux, the
# "Monitors" value of the program's registry key on Windows) the scene shows on the
# primary and the other monitor is black. Each setting in each layout: the second
# monitor right of, below and left of the primary.
source "$(dirname "$0")/lib.sh"
need_tools Xorg xrandr xsetroot

start_two_monitor_server


# Counts the pixels of the W x H rectangle at (X, Y) of FILE that are pure white.
count_white() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque white -fill white -opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}

# Sets the monitors setting to VALUE (primary, or all: the default, set by leaving the
# setting out) for the runs after it.
set_monitors() {
    monitors_args=()
    if [ "$os" = win32 ]; then
        if [ "$1" = primary ]; then
            "$here/tools/wine_env.sh" wine reg add 'HKCU\Software\Vestrelle' /v Monitors /d primary /f >/dev/null 2>&1
        else
            "$here/tools/wine_env.sh" wine reg delete 'HKCU\Software\Vestrelle' /f >/dev/null 2>&1
        fi
    elif [ "$1" = primary ]; then
        monitors_args=(--monitors primary)
    fi
}

# run_layout LAYOUT MONITORS ENDING: LAYOUT is right-of, left-of or below; MONITORS is
# the monitors setting (primary: the scene on the primary only, all: on both).
run_layout() {
    local layout=$1 setting=$2 ending=$3 both=no px py sx sy
    [ "$setting" = all ] && both=yes
    xrandr --output DUMMY0 --mode p1024 --primary --pos 0x0 --output DUMMY1 --mode p800 --$layout DUMMY0
    probe_outputs
    case $layout in
        right-of) px=0; py=0; sx=1024; sy=0 ;;
        left-of) px=800; py=0; sx=0; sy=0 ;;
        below) px=0; py=0; sx=0; sy=768 ;;
    esac
    [ "$os" = win32 ] && wine_restart
    local monitors
    monitors=$(xrandr --listmonitors | awk 'NR > 1 {print $3}' | sort | tr '\n' ' ')
    xsetroot -solid white
    local name="$layout-$setting"
    set_monitors "$setting"
    start_saver "$name" "${monitors_args[@]}" /s
    local shot=$work/$name.png first second white i
    for ((i = 0; i < 40; i++)); do
        sleep 0.5
        screenshot "$shot"
        first=$(monitor_pixels "$shot" $px $py 1024 768 red)
        second=$(monitor_pixels "$shot" $sx $sy 800 600 red)
        [ "$first" -gt 600 ] || continue
        [ "$both" = no ] || [ "$second" -gt 400 ] || continue
        break
    done
    white=$(count_white "$shot" $sx $sy 800 600)
    local what="$name ($monitors)"
    [ "$first" -gt 600 ] && pass "$what: the scene on the primary ($first/7680 red)" ||
        fail "$what: primary has $first/7680 red"
    if [ "$both" = yes ]; then
        [ "$second" -gt 400 ] && pass "$what: the scene on the second monitor ($second/4800 red)" ||
            fail "$what: second monitor has $second/4800 red"
    else
        local dark
        dark=$(monitor_pixels "$shot" $sx $sy 800 600 dark)
        [ "$dark" = 4800 ] && pass "$what: the second monitor is black" ||
            fail "$what: second monitor has $dark/4800 dark"
    fi
    [ "$white" = 0 ] && pass "$what: no white pixel on the second monitor" || fail "$what: $white white pixels on the second monitor"
    case $ending in
        key) xdotool key space ;;
        click) xdotool mousemove $((sx + 400)) $((sy + 300)); sleep 0.3; xdotool click 1 ;;
    esac
    wait_exit "$pid" 15
    [ "$code" = 0 ] && pass "$what: a $ending ends it with 0" || fail "$what: after a $ending: $code"
    local left
    left=$(xdotool search --name '^Vestrelle$' 2>/dev/null | wc -l)
    [ "$left" = 0 ] && pass "$what: no window left" || fail "$what: $left windows left"
}

for layout in right-of below left-of; do
    run_layout $layout all key
    run_layout $layout primary click
done
set_monitors all
stop_two_monitor_server
finish
