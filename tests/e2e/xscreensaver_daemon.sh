# Labels: quick
# The real daemon as the host: XScreenSaver from Debian runs the program as it runs its
# own GL hacks ("GL: PROGRAM --root" in ~/.xscreensaver). After "-activate" a vestrelle
# process runs within five seconds and the screen shows the scene; after "-deactivate"
# no vestrelle process is left within a second of the daemon's own graphics process.
# The daemon refuses to start hacks as root, so it runs as a throwaway user, on an X
# server of this check's own.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "Linux build only"; exit 77; }
command -v xscreensaver >/dev/null || { fail "xscreensaver is not installed (tools/setup.sh installs it)"; finish; }

make_saver_user

# A display of our own: the daemon grabs keyboard and pointer, and blanks the screen. A
# smaller screen than the test display's keeps the frames of the sanitizer build short.
display=
for ((n = 120; n < 200; n++)); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 960x540x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    started+=("$!")
    for ((i = 0; i < 50; i++)); do
        xdpyinfo -display :$n >/dev/null 2>&1 && { display=:$n; break; }
        kill -0 "${started[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$display" ] && break
done
[ -n "$display" ] || { fail "no free display for the daemon"; finish; }

stop_daemon() {
    as_user xscreensaver-command -exit >/dev/null 2>&1
    rm -f "$saver_home/.xscreensaver"
    remove_saver_user
}
trap 'stop_daemon; cleanup' EXIT

# The daemon lowers its hacks' priority by default (nice 10): on a machine busy with
# builds the sanitizer build then draws a frame in seconds, not in a tenth of one.
cat >"$saver_home/.xscreensaver" <<SETTINGS
mode: one
selected: 0
lock: False
splash: False
fade: False
unfade: False
nice: 0
programs: GL: $exe --root \\n
SETTINGS
chown "$saver_user": "$saver_home/.xscreensaver"

# On a busy machine the sanitizer build's leak check at exit takes seconds of its own.
# This check is about the daemon and its window; the other checks and tools/memcheck.sh
# look for leaks.
ASAN_OPTIONS=detect_leaks=0 as_user xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
started+=("$!")
for ((i = 0; i < 100; i++)); do
    as_user xscreensaver-command -version >/dev/null 2>&1 && break
    sleep 0.1
done

as_user xscreensaver-command -activate >/dev/null 2>&1
start=$(date +%s%N)
saver=
for ((i = 0; i < 50; i++)); do
    saver=$(running_savers | head -n 1)
    [ -n "$saver" ] && break
    sleep 0.1
done
if [ -z "$saver" ]; then
    fail "no vestrelle process within 5 s of -activate; daemon: $(tail -c 400 "$work/daemon.log")"
    finish
fi
pass "vestrelle runs $(( ($(date +%s%N) - start) / 1000000 )) ms after -activate"

# The screen shows the scene: hearts in the middle, the dark field with heart balls
# around them. The first frames take a while here: look again until it shows.
shot="$work/daemon.png"
for ((i = 0; i < 20; i++)); do
    sleep 1
    import -display "$display" -window root "$shot" 2>/dev/null || continue
    convert "$shot" -scale 10% "$shot"
    centre=$(count_pixels "$shot" 36 20 24 14 red)
    dark=$(( $(count_pixels "$shot" 0 0 15 54 dark) + $(count_pixels "$shot" 81 0 15 54 dark) ))
    red=$(count_pixels "$shot" 0 0 96 54 red)
    [ "$centre" -gt 170 ] && [ "$dark" -gt 540 ] && break
done
if [ "$centre" -gt 170 ] && [ "$dark" -gt 540 ]; then
    pass "the screen shows the scene: centre $centre/336 red, sides $dark/1620 dark, $red/5184 red in all"
else
    fail "no scene on the screen: centre $centre/336 red, sides $dark/1620 dark"
fi

# It draws in a child of the window the daemon names, covering it.
target=$(tr '\0' '\n' <"/proc/$saver/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
args=$(tr '\0' ' ' <"/proc/$saver/cmdline")
size=$(xwininfo -display "$display" -id "$target" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
if xwininfo -display "$display" -children -id "$target" 2>/dev/null | grep -qE "^ +0x[0-9a-f]+ .*: \(\)  $size\+0\+0"; then
    pass "started as \"$args\", it draws in a child of $size inside XSCREENSAVER_WINDOW=$target"
else
    fail "no child of $size in XSCREENSAVER_WINDOW=$target: $(xwininfo -display "$display" -children -id "$target" 2>&1 | tail -n 3)"
fi

# The daemon ends its graphics process, which sends the program SIGTERM and exits: the
# program's own share is the time from that process's end to its own. Both are printed;
# the bound is on the program's share, with a margin a busy machine keeps.
gfx=$(pgrep -u "$saver_user" -x xscreensaver-gfx | head -n 1)
as_user xscreensaver-command -deactivate >/dev/null 2>&1
start=$(date +%s%N)
gfx_ms= saver_ms=
while :; do
    now=$(( ($(date +%s%N) - start) / 1000000 ))
    [ -z "$gfx_ms" ] && ! kill -0 "$gfx" 2>/dev/null && gfx_ms=$now
    [ -z "$saver_ms" ] && [ -z "$(running_savers)" ] && saver_ms=$now
    [ -n "$gfx_ms" ] && [ -n "$saver_ms" ] && break
    [ "$now" -gt 10000 ] && break
    sleep 0.01
done
if [ -n "$saver_ms" ] && [ $((saver_ms - ${gfx_ms:-$saver_ms})) -le 1000 ]; then
    pass "no vestrelle process $saver_ms ms after -deactivate (the daemon's graphics process ended after ${gfx_ms:-?} ms)"
else
    state=$(grep -E '^(State|SigPnd|ShdPnd|SigBlk|SigCgt)' "/proc/$saver/status" 2>/dev/null | tr '\n\t' '  ')
    fail "vestrelle runs ${saver_ms:-over 10000} ms after -deactivate, the daemon's graphics process ended after ${gfx_ms:-never} ms; vestrelle: $state; daemon: $(grep -v '^$' "$work/daemon.log" | tail -n 12)"
fi

finish
