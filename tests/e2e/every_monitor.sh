# Full screen on a desk of two monitors of different sizes (an X server of its own with
# two outputs, the root painted white): "/s" shows the scene on the primary and black
# on the other monitor, no white pixel anywhere; a key or a click on either window ends
# the run with 0 and leaves no window. With the monitors setting at "all" ("--monitors
# all" on Linux, the "Monitors" value of the program's registry key on Windows) the
# scene shows on both. Layouts: the second monitor right of, below and left of the
# primary.
source "$(dirname "$0")/lib.sh"
for tool in Xorg xrandr xsetroot; do
    command -v $tool >/dev/null || { echo "no $tool (tools/setup.sh installs it)"; exit 77; }
done

# A display number of our own in the 130s.
number=
for n in $(seq 131 139); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { number=$n; break; }
done
[ -n "$number" ] || { echo "no free display number in the 130s"; exit 77; }
cat >"$work/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3840 1200
    EndSubSection
EndSection
CONF
Xorg ":$number" -noreset -nolisten tcp -config "$work/xorg.conf" -logfile "$work/xorg.log" >/dev/null 2>&1 &
server=$!
outer_display=$DISPLAY
export DISPLAY=:$number
for ((i = 0; i < 100; i++)); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { kill $server; fail "Xorg did not start: $(tail -n 5 "$work/xorg.log")"; finish; }

# Windows programs: the prefix's server and desktop take the monitors of the display as
# they are when they start; start them afresh for each layout, and again on the outer
# display at the end.
wine_restart() {
    "$here/tools/wine_env.sh" wineserver -k 2>/dev/null
    "$here/tools/wine_env.sh" wineserver -w 2>/dev/null
    "$here/tools/wine_env.sh" wineserver -p 2>/dev/null
    "$here/tools/wine_env.sh" wine cmd /c exit >/dev/null 2>&1
}
stop_server() {
    if [ "$os" = win32 ]; then
        "$here/tools/wine_env.sh" wineserver -k 2>/dev/null
        "$here/tools/wine_env.sh" wineserver -w 2>/dev/null
        DISPLAY=$outer_display wine_restart
    fi
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
}

# The primary is 1024 x 768, the other monitor 800 x 600.
xrandr --newmode p1024 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
xrandr --newmode p800 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
xrandr --addmode DUMMY0 p1024
xrandr --addmode DUMMY1 p800

# Counts the pixels of the W x H rectangle at (X, Y) of FILE that are pure white.
count_white() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque white -fill white -opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}

# Counts red (scene) pixels in the middle of the monitor at (X, Y), W x H, of FILE,
# on a tenth of the picture.
scene_pixels() {
    local small=$work/small.png
    convert "$1" -crop "$4x$5+$2+$3" +repage -scale 10% "$small"
    count_pixels "$small" 0 0 $(($4 / 10)) $(($5 / 10)) red
}

# Sets the monitors setting to VALUE (primary or all) for the runs after it.
set_monitors() {
    monitors_args=()
    if [ "$os" = win32 ]; then
        if [ "$1" = all ]; then
            "$here/tools/wine_env.sh" wine reg add 'HKCU\Software\Vestrelle' /v Monitors /d all /f >/dev/null 2>&1
        else
            "$here/tools/wine_env.sh" wine reg delete 'HKCU\Software\Vestrelle' /f >/dev/null 2>&1
        fi
    elif [ "$1" = all ]; then
        monitors_args=(--monitors all)
    fi
}

# run_layout LAYOUT MONITORS ENDING: LAYOUT is right-of, left-of or below; MONITORS is
# the monitors setting (primary: the scene on the primary only, all: on both).
run_layout() {
    local layout=$1 setting=$2 ending=$3 both=no px py sx sy
    [ "$setting" = all ] && both=yes
    xrandr --output DUMMY0 --mode p1024 --primary --pos 0x0 --output DUMMY1 --mode p800 --$layout DUMMY0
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
        first=$(scene_pixels "$shot" $px $py 1024 768)
        second=$(scene_pixels "$shot" $sx $sy 800 600)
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
        convert "$shot" -crop "800x600+$sx+$sy" +repage -scale 10% "$work/small.png"
        dark=$(count_pixels "$work/small.png" 0 0 80 60 dark)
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

run_layout right-of primary key
run_layout below primary click
run_layout left-of all key
set_monitors primary
stop_server
finish
