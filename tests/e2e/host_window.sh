# Drawing into a window of another program, as the X11 screensaver daemons run it: a
# test host (a plain window of another process) stands in for the daemon's window.
# "--window-id ID" and "--root" with XSCREENSAVER_WINDOW draw the scene inside it and
# follow its size; input never ends the run and nothing is grabbed; SIGTERM, SIGINT and
# SIGHUP end it with 0 within a second, and so does the host going away. "/p ID" does the
# same, "--window" opens a window of its own, "--help" and unknown options are answered.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "Linux build only"; exit 77; }

x_host="$bin/vestrelle_x_host"

# Starts a test host of W x H at (X, Y); sets $host (its id), $host_in (the file its
# commands go to) and $host_out (its answers).
start_host() {
    local n=${#started[@]}
    host_in="$work/host$n.in"
    host_out="$work/host$n.out"
    mkfifo "$host_in"
    "$x_host" "$@" <"$host_in" >"$host_out" 2>&1 &
    started+=("$!")
    # A writer that stays keeps the host's input open between commands.
    sleep 600 >"$host_in" &
    started+=("$!")
    host=
    for ((i = 0; i < 50; i++)); do
        host=$(awk '/^window/ {print $2; exit}' "$host_out")
        [ -n "$host" ] && break
        sleep 0.1
    done
}

# Sends COMMAND to the current host and waits up to two seconds for an answer line
# starting with REPLY; prints that line and the lines after it.
host_command() {
    local command=$1 reply=$2 lines i
    lines=$(wc -l <"$host_out")
    echo "$command" >"$host_in"
    for ((i = 0; i < 20; i++)); do
        tail -n +$((lines + 1)) "$host_out" | grep -q "^$reply" && break
        sleep 0.1
    done
    tail -n +$((lines + 1)) "$host_out" | sed -n "/^$reply/,\$p"
}

# Waits up to SECONDS for the current host to have a child of W x H at its origin.
wait_child() {
    local size=$1 seconds=$2 i
    for ((i = 0; i < seconds * 5; i++)); do
        host_command children children | grep -qx " $size+0+0" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# Waits up to SECONDS for red (the hearts) in the middle of the host's W x H rectangle
# at (X, Y) of the screen: the scene is being drawn.
wait_drawing() {
    local x=$1 y=$2 w=$3 h=$4 seconds=$5 shot="$work/wait_shot.png" i
    for ((i = 0; i < seconds * 2; i++)); do
        screenshot "$shot"
        [ "$(count_pixels "$shot" $((x + w / 2 - 5)) $((y + h / 2 - 5)) 10 10 red)" -gt 50 ] && return 0
        sleep 0.5
    done
    return 1
}

# The scene is in the host's W x H rectangle at (X, Y) of the screen: red hearts in the
# middle, dark background at the sides, none of the host's own green anywhere.
expect_scene_in_host() {
    local what=$1 x=$2 y=$3 w=$4 h=$5 shot="$work/host_shot.png" centre sides dark green
    screenshot "$shot"
    convert "$shot" -crop "${w}x$h+$x+$y" +repage -scale 25% "$shot"
    w=$((w / 4)); h=$((h / 4))
    centre=$(count_pixels "$shot" $((w * 3 / 8)) $((h * 3 / 8)) $((w / 4)) $((h / 4)) red)
    dark=$(( $(count_pixels "$shot" 0 0 $((w / 8)) "$h" dark) + $(count_pixels "$shot" $((w * 7 / 8)) 0 $((w / 8)) "$h" dark) ))
    green=$(count_pixels "$shot" 0 0 "$w" "$h" host)
    local area=$((w * h / 16)) sides=$((w / 8 * h * 2))
    if [ "$centre" -gt $((area / 3)) ] && [ "$dark" -gt $((sides / 3)) ] && [ "$green" = 0 ]; then
        pass "$what: the scene fills the host (centre $centre/$area red, sides $dark/$sides dark, no host green)"
    else
        fail "$what: centre $centre/$area red, sides $dark/$sides dark, $green host-green pixels"
        cp "$shot" "/tmp/vestrelle_host_window_failed.png" 2>/dev/null
    fi
}

"$exe" --help >"$work/help.out" 2>&1
code=$?
[ $code = 0 ] && grep -q -- "--window-id" "$work/help.out" && pass "--help lists the options, code 0" ||
    fail "--help: code $code, $(head -c 200 "$work/help.out")"

# --root without XSCREENSAVER_WINDOW draws into the root window of the display: a child
# of the root's size, the scene filling the screen (before any host covers part of it).
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
root_children() {
    xwininfo -root -children | grep -cE "^ +0x[0-9a-f]+ .*  ${screen_w}x$screen_h\+0\+0"
}
children_before=$(root_children)
env -u XSCREENSAVER_WINDOW "$exe" --root >"$work/bare_root.out" 2>&1 &
pid=$!
started+=("$pid")
for ((i = 0; i < 100; i++)); do
    [ "$(root_children)" -gt "$children_before" ] && break
    sleep 0.2
done
if [ "$(root_children)" -gt "$children_before" ] && wait_drawing 0 0 "$screen_w" "$screen_h" 20; then
    expect_scene_in_host "--root without XSCREENSAVER_WINDOW" 0 0 "$screen_w" "$screen_h"
else
    fail "--root without XSCREENSAVER_WINDOW: no child of the root's size drawing; $(head -c 300 "$work/bare_root.out")"
fi
signal_and_time TERM
[ "$code" = 0 ] && pass "--root into the root window ends with 0 on SIGTERM" || fail "--root into the root window: code $code"

# --window-id: the picture, input, grabs, resizing, --fps and SIGTERM.
start_host 640 360 100 100
start_saver window_id --window-id "$host" --fps -visual default --bogus
if wait_child 640x360 20; then
    pass "--window-id: a child of the host's size at its origin"
    grep -q "unknown option --bogus ignored" "$work/window_id.out" && pass "unknown option named" ||
        fail "no message for --bogus"
    # The first frame comes after the programs are built: wait for it, not a fixed time.
    wait_drawing 100 100 640 360 20 || true
    sleep 0.5
    expect_scene_in_host "--window-id" 100 100 640 360

    before=$(reports window_id)
    xdotool mousemove 420 280 click 1
    xdotool windowfocus "$host" key Escape space
    # Proof that the run went on past the input: a report printed after it.
    wait_report window_id "$before" 10
    wait_exit "$pid" 0
    [ "$code" = running ] && pass "a click and key presses in it do not end it" || fail "ended on input: $code"
    grep -qx key "$host_out" && grep -qx button "$host_out" &&
        pass "the input went on to the host" || fail "the host saw no key or no click"
    [ "$(host_command grab grab)" = "grab 0" ] && pass "another client grabs the keyboard meanwhile" ||
        fail "keyboard grab: $(host_command grab grab)"
    host_command ungrab ungrabbed >/dev/null

    host_command "resize 900 500" resized >/dev/null
    if wait_child 900x500 2; then
        pass "the child follows the host to 900x500"
        # Frames at the new size: wait for a report after the resize, and one more.
        wait_report window_id $(($(reports window_id) + 1)) 10
        expect_scene_in_host "after the resize" 100 100 900 500
    else
        fail "no child of 900x500 after the resize: $(host_command children children | tr '\n' ' ')"
    fi
    grep -qE '^vestrelle: [0-9]+ frames in [0-9.]+ s, mean frame time [0-9.]+ ms$' "$work/window_id.out" &&
        pass "--fps: $(grep -m1 'frames in' "$work/window_id.out")" || fail "--fps printed nothing"

    signal_and_time TERM
    [ "$code" = 0 ] && [ "$ms" -le 1000 ] && pass "SIGTERM ends it with 0 after $ms ms" ||
        fail "SIGTERM: code $code after $ms ms"
else
    fail "--window-id: no child in the host; output: $(head -c 300 "$work/window_id.out")"
fi

# The other stop signals and the host going away, while it draws; and SIGTERM before the
# first frame, as the daemon sends it when it wakes up again at once.
for signal in INT HUP destroy TERM; do
    start_host 320 240 50 50
    # The leak check at exit is the first run's; these count the time to the end.
    ASAN_OPTIONS=detect_leaks=0 start_saver "stop_$signal" --window-id "$(awk '/^window/ {print $3}' "$host_out")"
    if ! wait_child 320x240 20; then
        fail "$signal: no child; output: $(head -c 300 "$work/stop_$signal.out")"
        continue
    fi
    if [ $signal != TERM ] && ! wait_drawing 50 50 320 240 20; then
        fail "$signal: no scene in the host"
        continue
    fi
    if [ $signal = destroy ]; then
        start=$(date +%s%N)
        host_command destroy destroyed >/dev/null
        for ((i = 0; i < 300; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
        ms=$(( ($(date +%s%N) - start) / 1000000 ))
        wait_exit "$pid" 1
        what="the host going away"
    else
        signal_and_time $signal
        what="SIG$signal"
        [ $signal = TERM ] && what="SIGTERM before the first frame"
    fi
    [ "$code" = 0 ] && [ "$ms" -le 1000 ] && pass "$what ends it with 0 after $ms ms" ||
        fail "$what: code $code after $ms ms; output: $(tail -c 300 "$work/stop_$signal.out")"
done

# --root draws into the window named by XSCREENSAVER_WINDOW (as the daemon gives it, hex).
start_host 480 270 300 300
XSCREENSAVER_WINDOW=$(awk '/^window/ {print $3}' "$host_out") start_saver root --root
if wait_child 480x270 20; then
    wait_drawing 300 300 480 270 20 || true
    expect_scene_in_host "--root" 300 300 480 270
    signal_and_time TERM
    [ "$code" = 0 ] && pass "--root ends with 0 on SIGTERM" || fail "--root: code $code"
else
    fail "--root: no child in the host; output: $(head -c 300 "$work/root.out")"
fi

# "/p ID" previews inside the host the same way, and ends when the host goes away.
start_host 200 150 10 10
start_saver preview /p "$host"
if wait_child 200x150 20; then
    pass "/p: a child of the host's size"
    host_command destroy destroyed >/dev/null
    wait_exit "$pid" 2
    [ "$code" = 0 ] && pass "/p ends with 0 when the host goes away" || fail "/p after the host went: $code; $(grep -v "^- Plane" "$work/preview.out" | tail -c 1500)"
else
    fail "/p: no child in the host; output: $(head -c 300 "$work/preview.out")"
fi

# The daemon runs one copy per monitor, all at once: no single-instance rule here, not
# even beside a run that holds it.
start_saver guarded
wait_window Vestrelle 20 >/dev/null
guarded=$pid
pids=()
for n in 1 2; do
    start_host 160 120 $((700 + 200 * n)) 700
    eval "host$n=\$host host_out$n=\$host_out host_in$n=\$host_in"
    start_saver "twin$n" --window-id "$host"
    pids+=("$pid")
done
both=0
for n in 1 2; do
    eval "host=\$host$n host_out=\$host_out$n host_in=\$host_in$n"
    pid=${pids[$((n - 1))]}
    wait_child 160x120 20 && both=$((both + 1))
done
[ $both = 2 ] && pass "two --window-id runs at once beside a full-screen run, each in its host" ||
    fail "$both of 2 --window-id runs drew beside the full-screen run"
for p in "${pids[@]}" "$guarded"; do kill "$p" 2>/dev/null; done
for p in "${pids[@]}" "$guarded"; do wait_exit "$p" 5; done

# --window: a window of its own, not the full screen.
start_saver own_window --window
if id=$(wait_window Vestrelle 20); then
    size=$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ {print $2}')
    [ "$size" = 800x600 ] && pass "--window: a window of its own, $size" || fail "--window: $size"
    signal_and_time TERM
    [ "$code" = 0 ] && pass "--window ends with 0 on SIGTERM" || fail "--window: code $code"
else
    fail "--window: no window; output: $(head -c 300 "$work/own_window.out")"
fi

finish
