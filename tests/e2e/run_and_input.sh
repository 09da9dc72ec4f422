# "/s" fills the screen with the scene and keeps running; moving the mouse does not end it, a key
# press or a mouse click does, with exit code 0.
source "$(dirname "$0")/lib.sh"

screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

start_saver key /s
if id=$(wait_window Vestrelle 20); then
    size=$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ {print $2}')
    [ "$size" = "$screen" ] && pass "full-screen window $size" || fail "window is $size, screen $screen"
    # The scene is on the screen: hearts in the centre, heart balls around them. A
    # tenth of the screenshot is enough to count; the first frames take a moment here.
    sleep 4
    shot="$work/scene.png"
    screenshot "$shot"
    convert "$shot" -scale 10% "$shot"
    centre=$(count_pixels "$shot" 76 34 40 40 red)
    [ "$centre" -gt 800 ] && pass "hearts in the centre ($centre/1600 red)" ||
        fail "centre: $centre/1600 red"
    around=$(( $(count_pixels "$shot" 0 0 60 108 red) + $(count_pixels "$shot" 132 0 60 108 red) ))
    dark=$(( $(count_pixels "$shot" 0 0 60 108 dark) + $(count_pixels "$shot" 132 0 60 108 dark) ))
    [ "$around" -gt 100 ] && [ "$dark" -gt 100 ] && pass "heart balls around them ($around/12960 red)" ||
        fail "sides: $around/12960 red, $dark dark"
    xdotool mousemove 100 100; sleep 0.3; xdotool mousemove 900 500; sleep 0.3
    xdotool mousemove_relative 5 5; sleep 1
    wait_exit "$pid" 1; [ "$code" = running ] && pass "mouse moves do not end it" || fail "ended on a mouse move"
    xdotool key space
    wait_exit "$pid" 10
    [ "$code" = 0 ] && pass "key press ends it with 0" || fail "after a key press: $code"
else
    fail "no window \"Vestrelle\""
fi

start_saver click /s
if wait_window Vestrelle 20 >/dev/null; then
    sleep 1
    xdotool mousemove 960 540 click 1
    wait_exit "$pid" 10
    [ "$code" = 0 ] && pass "mouse click ends it with 0" || fail "after a click: $code"
else
    fail "no window for the click check"
fi

finish
