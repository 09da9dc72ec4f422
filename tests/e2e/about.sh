# Labels: quick
# "/c" shows the About window centred on the 1920 x 1080 screen: light green, the logo,
# the black title and the blue notice; its button opens the site (on Linux through a
# stand-in opener that records what it is given) and leaves it open; closing it ends
# the process with code 0.
source "$(dirname "$0")/lib.sh"

# The system's opener, replaced for this check: it writes down the address it gets.
mkdir -p "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
echo "\$1" >"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"
export PATH="$work/opener:$PATH"

probe() {
    "$here/tools/wine_env.sh" wine "$(dirname "$exe")/vestrelle_window_probe.exe" "$@"
}

start_saver about /c
if ! id=$(wait_window About 20); then
    fail "no window \"About\""
    finish
fi

# Where the window and its client area are on the screen.
if [ "$os" = win32 ]; then
    read -r _ wx wy ww wh _ cx cy _ _ <<<"$(probe find QuillmarshWindowClass About)"
    [ -n "${wx:-}" ] && pass "window of class QuillmarshWindowClass" || fail "no QuillmarshWindowClass window"
else
    eval "$(xdotool getwindowgeometry --shell "$id")"
    wx=$X wy=$Y cx=$X cy=$Y
    xprop -id "$id" WM_CLASS | grep -q '"QuillmarshWindowClass"' &&
        pass "WM_CLASS QuillmarshWindowClass" || fail "WM_CLASS: $(xprop -id "$id" WM_CLASS)"
fi
[ "${wx:-}" = 760 ] && [ "${wy:-}" = 390 ] && pass "top-left corner at (760, 390)" ||
    fail "top-left corner at (${wx:-?}, ${wy:-?})"

# The window is painted once it shows its background.
shot="$work/about.png"
for ((i = 0; i < 50; i++)); do
    screenshot "$shot"
    read -r r g b <<<"$(pixel "$shot" $((cx + 10)) $((cy + 110)))"
    [ "$r $g $b" = "177 232 179" ] && break
    sleep 0.2
done
[ "$r $g $b" = "177 232 179" ] && pass "light-green background" || fail "background is $r $g $b"
logo=$(count_pixels "$shot" $((cx + 142)) $((cy + 55)) 110 83 background)
[ "$logo" -lt 1000 ] && pass "logo drawn at (142, 55)" || fail "logo area is $logo/9130 background"
title=$(count_pixels "$shot" $((cx + 70)) $((cy + 20)) 280 24 dark)
[ "$title" -gt 30 ] && pass "black title ($title dark pixels)" || fail "title: $title dark pixels"
notice=$(count_pixels "$shot" $((cx + 20)) $((cy + 150)) 370 80 blue)
[ "$notice" -gt 100 ] && pass "blue notice ($notice blue pixels)" || fail "notice: $notice blue pixels"

# The button opens the site and leaves the window open.
if [ "$os" = win32 ]; then
    probe click QuillmarshWindowClass About "Visit website" >/dev/null || fail "no button"
else
    xdotool mousemove $((cx + 200)) $((cy + 226)) click 1
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/opened" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/opened" 2>/dev/null)" = "https://quillmarsh.example/?utm_source=About" ] &&
        pass "the button hands the site's address to the opener" ||
        fail "the opener got \"$(cat "$work/opened" 2>/dev/null)\""
fi
# Still there a moment after the button (it did not end on the way).
sleep 0.5
wait_exit "$pid" 0
[ "$code" = running ] && pass "open after \"Visit website\"" || fail "ended after the button: $code"

if [ "$os" = win32 ]; then
    probe close QuillmarshWindowClass About >/dev/null
else
    xdotool windowclose "$id"
fi
wait_exit "$pid" 10
[ "$code" = 0 ] && pass "closing ends it with 0" || fail "after closing: $code"
finish
