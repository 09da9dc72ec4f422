# Labels: quick
# "/s" fills the screen with the scene and keeps running; moving the mouse or turning its
# wheel does not end it, a key press or a mouse click does, with exit code 0. "--window"
# ends on Escape and on its window being closed, and on nothing else the user does.
# Each "it goes on" is proved by a frame-rate report printed after the input (Windows
# takes no "--fps": there, by a new frame on the screen).
source "$(dirname "$0")/lib.sh"
fps=(--fps)
[ "$os" = win32 ] && fps=()

screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

# Input that must not end run NAME: the run prints another report after it and runs on.
expect_goes_on() {
    local name=$1 what=$2 before went_on=no
    before=$(reports "$name")
    shift 2
    "$@"
    if [ "$os" = win32 ]; then
        wait_screen_change 10 && went_on=yes
    else
        wait_report "$name" "$before" 10 && went_on=yes
    fi
    if [ $went_on = yes ] && kill -0 "$pid" 2>/dev/null; then
        pass "$what does not end it"
    else
        fail "$what: no report after it; $(wait_exit "$pid" 0; echo "code $code")"
    fi
}

start_saver key /s "${fps[@]}"
if id=$(wait_window Vestrelle 20); then
    size=$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ {print $2}')
    [ "$size" = "$screen" ] && pass "full-screen window $size" || fail "window is $size, screen $screen"
    # The scene is on the screen: hearts in the centre, heart balls around them. A
    # tenth of the screenshot is enough to count; the first frames take a moment here.
    shot="$work/scene.png"
    for ((i = 0; i < 40; i++)); do
        screenshot "$shot"
        convert "$shot" -scale 10% "$shot"
        centre=$(count_pixels "$shot" 76 34 40 40 red)
        around=$(( $(count_pixels "$shot" 0 0 60 108 red) + $(count_pixels "$shot" 132 0 60 108 red) ))
        dark=$(( $(count_pixels "$shot" 0 0 60 108 dark) + $(count_pixels "$shot" 132 0 60 108 dark) ))
        [ "$centre" -gt 800 ] && [ "$around" -gt 100 ] && [ "$dark" -gt 100 ] && break
        sleep 0.5
    done
    [ "$centre" -gt 800 ] && pass "hearts in the centre ($centre/1600 red)" ||
        fail "centre: $centre/1600 red"
    [ "$around" -gt 100 ] && [ "$dark" -gt 100 ] && pass "heart balls around them ($around/12960 red)" ||
        fail "sides: $around/12960 red, $dark dark"
    [ "$os" = win32 ] || wait_report key 0 20
    expect_goes_on key "moving the mouse" \
        xdotool mousemove 100 100 sleep 0.2 mousemove 900 500 sleep 0.2 mousemove_relative 5 5
    expect_goes_on key "the mouse wheel" xdotool click 4 click 5 click 6 click 7
    xdotool key space
    wait_exit "$pid" 10
    [ "$code" = 0 ] && pass "key press ends it with 0" || fail "after a key press: $code"
else
    fail "no window \"Vestrelle\""
fi

start_saver click /s "${fps[@]}"
if wait_window Vestrelle 20 >/dev/null && { [ "$os" = win32 ] && wait_screen_change 20 || wait_report click 0 20; }; then
    xdotool mousemove 960 540 click 1
    wait_exit "$pid" 10
    [ "$code" = 0 ] && pass "mouse click ends it with 0" || fail "after a click: $code"
else
    fail "no report for the click check; $(head -c 300 "$work/click.out")"
fi

# A window of its own: clicks, the wheel and keys other than Escape go by.
x_host="$bin/vestrelle_x_host"
if [ "$os" = linux ] && [ -x "$x_host" ]; then
    start_saver escape --window --fps
    if id=$(wait_window Vestrelle 20) && wait_report escape 0 20; then
        xdotool mousemove --window "$id" 100 100
        xdotool windowfocus --sync "$id" 2>/dev/null
        expect_goes_on escape "--window: a click, the wheel and a key" xdotool click 1 click 4 click 5 key space
        # Held as a hand holds it: the loop looks at the key's state once a frame.
        xdotool keydown Escape sleep 0.2 keyup Escape
        wait_exit "$pid" 10
        [ "$code" = 0 ] && pass "--window: Escape ends it with 0" || fail "--window after Escape: $code"
    else
        fail "--window: no window or report; $(head -c 300 "$work/escape.out")"
    fi

    coproc closer { "$x_host" 10 10 0 0; }
    read -r _ _ _ <&"${closer[0]}"
    start_saver close --window --fps
    if id=$(wait_window Vestrelle 20) && wait_report close 0 20; then
        echo "close $id" >&"${closer[1]}"
        read -r answer <&"${closer[0]}"
        wait_exit "$pid" 10
        [ "$code" = 0 ] && pass "--window: closing the window ends it with 0 ($answer)" ||
            fail "--window after the close request: $code"
    else
        fail "--window: no window or report; $(head -c 300 "$work/close.out")"
    fi
    echo quit >&"${closer[1]}"
fi

finish
