# A screen locker as the host: xsecurelock runs the program through its module for the
# daemon's hacks (pointed at a folder that holds only this program, it starts it with
# "-root" and XSCREENSAVER_WINDOW, once per monitor), and also as its saver directly,
# with no argument at all. On a desk of two monitors each shows the scene within 2 s of
# the programs' start, and when the locker is ended no process of ours is left. The locker runs as a
# throwaway user on an X server of this check's own.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "Linux build only"; exit 77; }
need_tools Xorg xrandr xsecurelock
module=/usr/libexec/xsecurelock/saver_xscreensaver
[ -x "$module" ] || { echo "no $module"; exit 77; }
make_saver_user
trap 'remove_saver_user; cleanup' EXIT
# The build without sanitizers when the test command made one: the sanitizers' start
# would be most of the 2 s, and the other checks run the sanitized build.
saver=$exe
[ -x "${VESTRELLE_RELEASE_SAVER:-}" ] && saver=$VESTRELLE_RELEASE_SAVER

start_two_monitor_server
display=$DISPLAY
folder=$saver_home/savers
rm -rf "$folder"
mkdir -p "$folder"
ln -s "$saver" "$folder/vestrelle"
chown -R "$saver_user": "$folder"

# The locker's own process, once it runs.
locker_pid() {
    pgrep -u "$saver_user" -x xsecurelock | head -n 1
}

for how in module direct; do
    case $how in
        module) saver_env=(XSECURELOCK_SAVER=$module XSECURELOCK_XSCREENSAVER_PATH=$folder) ;;
        direct) saver_env=(XSECURELOCK_SAVER=$folder/vestrelle) ;;
    esac
    rm -f "$saver_home/.xscreensaver"
    as_user env "${saver_env[@]}" XSECURELOCK_NO_COMPOSITE=1 XSECURELOCK_BLANK_TIMEOUT=-1 \
        ASAN_OPTIONS=detect_leaks=0 xsecurelock >"$work/$how.log" 2>&1 &
    started+=("$!")
    start=$(date +%s%N)
    shot=$work/$how.png
    first=0 second=0 seen=
    for ((i = 0; i < 100; i++)); do
        # When our programs were first seen running (the locker's own start and its
        # module's are not ours to count), and when the screen was looked at.
        [ -z "$seen" ] && [ -n "$(running_savers)" ] && seen=$(date +%s%N)
        taken=$(date +%s%N)
        screenshot "$shot" 2>/dev/null || continue
        first=$(monitor_pixels "$shot" 0 0 1024 768 red)
        second=$(monitor_pixels "$shot" 1024 0 800 600 red)
        [ "$first" -gt 600 ] && [ "$second" -gt 400 ] && break
        sleep 0.1
    done
    ms=$(( (taken - start) / 1000000 ))
    ours=$(( (taken - ${seen:-$start}) / 1000000 ))
    savers=$(running_savers | wc -l)
    if [ "$first" -gt 600 ] && [ "$second" -gt 400 ] && [ $ours -le 2000 ]; then
        pass "$how: both monitors show the scene $ours ms after our programs started ($ms ms after the locker; $first/7680 and $second/4800 red, $savers savers)"
    else
        fail "$how: $ours ms after our programs started the primary has $first/7680 red, the second $second/4800; $savers savers; $(tail -c 300 "$work/$how.log")"
    fi
    [ "$savers" = 2 ] && pass "$how: one saver per monitor" || fail "$how: $savers savers for two monitors"
    locker=$(locker_pid)
    if [ -z "$locker" ]; then
        fail "$how: no locker process"
        continue
    fi
    kill -TERM "$locker"
    start=$(date +%s%N)
    for ((i = 0; i < 200; i++)); do
        [ -z "$(running_savers)" ] && ! kill -0 "$locker" 2>/dev/null && break
        sleep 0.01
    done
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    left=$(running_savers | wc -l)
    [ "$left" = 0 ] && pass "$how: no process of ours $ms ms after the locker was ended" ||
        fail "$how: $left savers still run $ms ms after the locker was ended"
    grep "vestrelle:" "$work/$how.log" | grep -v "frames in" | head -n 3
done
stop_two_monitor_server
finish
