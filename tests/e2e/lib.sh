# Shared helpers of the end-to-end checks. Each check is run by ctest as
#   bash CHECK.sh PATH_TO_EXECUTABLE
# with VESTRELLE_OS set to linux or win32; Windows executables run under Wine in the
# project's prefix. Every check needs an X display (DISPLAY, default :99).
set -u
# A check that sources two helper files (wayland_lib.sh, desktops_lib.sh) reads this once.
[ -z "${e2e_lib_read:-}" ] || return 0
e2e_lib_read=1
exe=$1
bin=$(cd "$(dirname "$exe")" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export DISPLAY=${DISPLAY:-:99}
os=${VESTRELLE_OS:-linux}
work=$(mktemp -d)
failures=0
started=()

cleanup() {
    local i alive
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    # The next check must not meet this one's instance guard: wait until all are gone.
    for ((i = 0; i < 50; i++)); do
        alive=0
        for pid in "${started[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ $alive = 0 ] && break
        sleep 0.1
    done
    for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

xdpyinfo >/dev/null 2>&1 || { echo "no X display at $DISPLAY"; exit 1; }

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

pass() {
    echo "ok: $*"
}

# Windows programs run under Wine through the launcher, which passes on the program's
# own exit code: "$here/cmake/wine_run.sh" PROGRAM ARGS... (it ends when they do).
export VESTRELLE_LAUNCHER=$bin/vestrelle_launcher.exe

# Starts the screensaver with ARGS in the background; its output goes to $work/NAME.out.
# Sets $pid.
start_saver() {
    local name=$1; shift
    if [ "$os" = win32 ]; then
        "$here/cmake/wine_run.sh" "$exe" "$@" >"$work/$name.out" 2>&1 &
    else
        "$exe" "$@" >"$work/$name.out" 2>&1 &
    fi
    pid=$!
    started+=("$pid")
}

# The "--fps" reports that run NAME printed so far.
reports() {
    grep -c "frames in" "$work/$1.out"
}

# Waits up to SECONDS for run NAME to print more than COUNT "--fps" reports: it draws,
# and got past whatever happened when it had printed COUNT.
wait_report() {
    local name=$1 count=$2 seconds=$3 i
    for ((i = 0; i < seconds * 20; i++)); do
        [ "$(reports "$name")" -gt "$count" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits up to SECONDS for the middle of the screen to change from what it shows when
# called: a full-screen run there drew a new frame.
wait_screen_change() {
    local seconds=$1 first=$work/change0.png next=$work/change1.png i
    import -window root -crop 480x270+720+405 +repage "$first" 2>/dev/null
    for ((i = 0; i < seconds * 5; i++)); do
        sleep 0.2
        import -window root -crop 480x270+720+405 +repage "$next" 2>/dev/null
        compare -metric AE "$first" "$next" null: >/dev/null 2>&1 || return 0
    done
    return 1
}

# Sends SIGNAL to $pid and waits up to three seconds; sets $code and $ms, the time from
# the signal to the end of the process in milliseconds, and $signalled, the moment of the
# signal (nanoseconds since the epoch).
signal_and_time() {
    local signal=$1 start i tick
    # NOTE: a read with a timeout on a pipe that nobody writes to waits without starting
    # a process: "sleep 0.005" took 26 ms a turn on a busy machine, which the times
    # measured here would count as the program's.
    exec {tick}<> <(:)
    start=$(date +%s%N)
    signalled=$start
    kill -s "$signal" "$pid"
    for ((i = 0; i < 600; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        read -r -t 0.005 -u "$tick"
    done
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    exec {tick}>&-
    wait_exit "$pid" 1
}

# Waits up to SECONDS for process PID to end; sets $code to its exit code, or to
# "running". (Not for command substitution: only this shell can wait for its children.)
wait_exit() {
    local p=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! kill -0 "$p" 2>/dev/null; then
            wait "$p"; code=$?; return
        fi
        sleep 0.1
    done
    code=running
}

# Waits up to five seconds for the self-timed run NAME (process $pid) to name the idle
# source it took; true when that is SOURCE.
idle_source_named() {
    local name=$1 source=$2 i
    for ((i = 0; i < 100; i++)); do
        grep -q '^vestrelle: idle: .*(source: ' "$work/$name.out" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    grep -qF "(source: $source)" "$work/$name.out"
}

# Waits up to SECONDS for a window whose name is exactly NAME; prints its id.
wait_window() {
    local name=$1 seconds=$2 i id
    for ((i = 0; i < seconds * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Expects the message box CAPTION with TEXT (Windows: a real box, found by its caption
# and dismissed with Return; Linux: "CAPTION: TEXT" on standard error of run NAME).
expect_box() {
    local name=$1 caption=$2 text=$3
    if [ "$os" = win32 ]; then
        if wait_window "$caption" 15 >/dev/null; then
            local shown
            shown=$("$here/tools/wine_env.sh" wine "$bin/vestrelle_window_probe.exe" text '#32770' "$caption" 2>/dev/null | tr -d '\r')
            xdotool key Return
            if grep -qF -- "$text" <<<"$shown"; then
                pass "box \"$caption\" saying \"$(head -n 1 <<<"$shown")\" shown and dismissed"
            else
                fail "box \"$caption\" says \"$shown\", not \"$text\""
            fi
        else
            fail "no box \"$caption\""
        fi
    else
        local i
        for ((i = 0; i < 100; i++)); do
            grep -qF "$caption: $text" "$work/$name.out" && break
            sleep 0.1
        done
        if grep -qF "$caption: $text" "$work/$name.out"; then
            pass "message \"$caption: $text\""
        else
            fail "no message \"$caption: $text\"; output: $(cat "$work/$name.out")"
        fi
    fi
}

# Fails (and dismisses) if any message box is on screen that no check expected.
no_unexpected_boxes() {
    local caption id
    for caption in Debug Error Info 'Error!'; do
        for id in $(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null); do
            fail "unexpected box \"$caption\""
            xdotool key Return
        done
    done
    if [ "$os" = linux ]; then
        local f
        for f in "$work"/*.out; do
            [ -f "$f" ] || continue
            if grep -qE '^(Debug|Error|Info|Error!): ' "$f" && ! [ -f "$f.expected" ]; then
                fail "unexpected message in $(basename "$f"): $(head -n 3 "$f")"
            fi
        done
    fi
}

finish() {
    no_unexpected_boxes
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# Takes a screenshot of the whole screen into FILE.
screenshot() {
    import -window root "$1"
}

# Prints "R G B" for each pixel of the W x H rectangle at (X, Y) of image FILE.
pixels_of() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        sed -n '2,$s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Prints "R G B" of pixel (X, Y) of image FILE.
pixel() {
    pixels_of "$1" "$2" "$3" 1 1
}

# Counts the pixels of the W x H rectangle at (X, Y) of image FILE that are of the
# kind KIND: dark, blue, background (the About window's light green), red (the scene)
# or host (the test host's pure green).
count_pixels() {
    pixels_of "$1" "$2" "$3" "$4" "$5" | awk -v kind="$6" '
        kind == "dark" && $1 < 90 && $2 < 90 && $3 < 90 {n++}
        kind == "blue" && $3 > 150 && $1 < 110 && $2 < 160 {n++}
        kind == "background" && $1 == 177 && $2 == 232 && $3 == 179 {n++}
        kind == "red" && $1 > 60 && $1 > 2 * $2 && $1 > 2 * $3 {n++}
        kind == "host" && $1 < 40 && $2 > 215 && $3 < 40 {n++}
        END {print n + 0}'
}

# Counts the pixels of KIND (as count_pixels reads them) on a tenth of the W x H
# rectangle at (X, Y) of FILE: monitor_pixels FILE X Y W H KIND.
monitor_pixels() {
    local small=$work/small.png
    convert "$1" -crop "$4x$5+$2+$3" +repage -scale 10% "$small"
    count_pixels "$small" 0 0 $(($4 / 10)) $(($5 / 10)) "$6"
}

# The throwaway user that runs a daemon or a locker in a check (the daemon refuses to
# start its programs as root): make_saver_user makes it unless it is there, and
# remove_saver_user ends its savers and removes it again if this check made it.
# as_user runs a command as that user on $display (DISPLAY when not set).
saver_user=vestrelle-saver
saver_home=/home/$saver_user
made_saver_user=0
make_saver_user() {
    [ "$(id -u)" = 0 ] || { echo "needs root to run the host as a throwaway user"; exit 77; }
    if ! id "$saver_user" >/dev/null 2>&1; then
        useradd -m "$saver_user" || { fail "cannot make the user $saver_user"; finish; }
        made_saver_user=1
    fi
}

as_user() {
    runuser -u "$saver_user" -- env HOME="$saver_home" DISPLAY="${display:-$DISPLAY}" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$@"
}

# The throwaway user's vestrelle processes that still run (an exited one waiting to be
# reaped is not counted).
running_savers() {
    ps -u "$saver_user" -o stat=,pid=,comm= | awk '$3 == "vestrelle" && $1 !~ /^Z/ {print $2}'
}

remove_saver_user() {
    local p
    for p in $(running_savers); do kill "$p" 2>/dev/null; done
    [ $made_saver_user = 1 ] && sleep 0.5 && userdel -r "$saver_user" >/dev/null 2>&1
}

# Skips the check (exit 77) unless every TOOL is on the search path.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "no $tool (tools/setup.sh installs it)"; exit 77; }
    done
}

# Prints the first display number from FIRST to LAST that no X server holds.
free_display_number() {
    local n
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return 0; }
    done
    return 1
}

# Starts an X server of the check's own with two monitors side by side (Xorg's dummy
# driver, a display number in the 130s) and points DISPLAY at it: DUMMY0 is the primary
# at 1024 x 768 (mode p1024, 60 Hz), DUMMY1 800 x 600 (p800) right of it. The primary
# also offers p1024_75, a faster mode at the same size. Sets $server and $outer_display.
start_two_monitor_server() {
    local number
    number=$(free_display_number 131 139) || { echo "no free display number in the 130s"; exit 77; }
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
    local i
    for ((i = 0; i < 100; i++)); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { kill $server; fail "Xorg did not start: $(tail -n 5 "$work/xorg.log")"; finish; }
    xrandr --newmode p1024 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    xrandr --newmode p1024_75 78.75 1024 1040 1136 1312 768 769 772 800 +hsync +vsync
    xrandr --newmode p800 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
    xrandr --addmode DUMMY0 p1024
    xrandr --addmode DUMMY0 p1024_75
    xrandr --addmode DUMMY1 p800
    xrandr --output DUMMY0 --mode p1024 --primary --pos 0x0 --output DUMMY1 --mode p800 --right-of DUMMY0
    probe_outputs
    [ "$os" = win32 ] && wine_restart
}

# The dummy driver's outputs read as connected while they have a mode, but the server
# looks again only when a client asks it to probe them (as it would on a real plug):
# call after changing the outputs.
probe_outputs() {
    xrandr >/dev/null
}

# Windows programs: the prefix's server and desktop take the monitors of the display as
# they are when they start; restart them after the monitors change.
wine_restart() {
    "$here/tools/wine_env.sh" wineserver -k 2>/dev/null
    "$here/tools/wine_env.sh" wineserver -w 2>/dev/null
    "$here/tools/wine_env.sh" wineserver -p 2>/dev/null
    "$here/tools/wine_env.sh" wine cmd /c exit >/dev/null 2>&1
}

# Ends the server of start_two_monitor_server (and Wine's server with it, started
# again on the outer display).
stop_two_monitor_server() {
    if [ "$os" = win32 ]; then
        "$here/tools/wine_env.sh" wineserver -k 2>/dev/null
        "$here/tools/wine_env.sh" wineserver -w 2>/dev/null
        DISPLAY=$outer_display wine_restart
    fi
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null
}

# The monitors now, one line each: NAME W H X Y (the primary first).
monitors_now() {
    xrandr --current | awk '/^[A-Z]/ && /[0-9]+x[0-9]+\+[0-9]+\+[0-9]+/ {
        match($0, /[0-9]+x[0-9]+\+[0-9]+\+[0-9]+/); g = substr($0, RSTART, RLENGTH)
        split(g, a, /[x+]/); line = $1 " " a[1] " " a[2] " " a[3] " " a[4]
        if ($3 == "primary") print line; else rest = rest line "\n" } END { printf "%s", rest }'
}

# Every window of ours on the display, mapped or not, one line each: ID W H X Y STATE
# (X and Y from the root's corner; STATE IsViewable, IsUnviewable or IsUnMapped). A
# window inside a manager's frame is searched by name; an override-redirect one, which
# no manager frames, is found in the root's tree as well.
our_windows() {
    local id
    { xdotool search --name '^Vestrelle$' 2>/dev/null
      xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Vestrelle\":" {print $1}'; } |
        while read -r id; do printf '%d\n' "$id"; done | sort -un |
        while read -r id; do
            xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '/Absolute upper-left X/ {x = $NF}
                /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
                /Map State:/ {s = $NF} END {if (s != "") print id, w, h, x, y, s}'
        done
}

# What is wrong with the desk now for a full-screen run with the monitors setting
# SETTING (all: the scene on every monitor; primary: on the primary, the others black),
# one problem a line, nothing when all is right: each monitor has exactly one viewable
# window of ours of its own geometry, no viewable window of ours has any other, and each
# monitor shows what SETTING says. One screenshot, read at a tenth of its size (the
# pixels on a monitor's edge, which the scaling mixes with its neighbour's, left out).
covered_problems() {
    local setting=$1 shot=$work/covered.ppm monitors windows first=yes name w h x y counts total red dark
    monitors=$(monitors_now)
    windows=$(our_windows)
    if [ "${2:-}" = windows ]; then
        geometry_problems "$monitors" "$windows"
        return
    fi
    # NOTE: a PPM file, not PNG: compressing the whole desk took most of a second.
    screenshot "$shot"
    convert "$shot" -scale 10% -depth 8 txt:- |
        sed -n '2,$s/^\([0-9]*\),\([0-9]*\):[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p' >"$work/tenth.txt"
    geometry_problems "$monitors" "$windows"
    while read -r name w h x y; do
        [ -n "$name" ] || continue
        # "TOTAL RED DARK" of the monitor's pixels in the tenth (red and dark as
        # count_pixels reads them).
        counts=$(awk -v x0=$(((x + 9) / 10)) -v x1=$(((x + w) / 10)) -v y0=$(((y + 9) / 10)) -v y1=$(((y + h) / 10)) '
            $1 >= x0 && $1 < x1 && $2 >= y0 && $2 < y1 { n++
                if ($3 > 60 && $3 > 2 * $4 && $3 > 2 * $5) red++
                if ($3 < 90 && $4 < 90 && $5 < 90) dark++ }
            END { print n + 0, red + 0, dark + 0 }' "$work/tenth.txt")
        read -r total red dark <<<"$counts"
        if [ $first = yes ] || [ "$setting" = all ]; then
            # The scene is mostly dark with red hearts: at least a twentieth red.
            [ $((red * 20)) -ge "$total" ] && [ "$total" -gt 0 ] || echo "$name shows no scene ($red/$total red)"
        else
            [ "$dark" = "$total" ] || echo "$name is not black ($dark/$total dark)"
        fi
        first=no
    done <<<"$monitors"
}

# The geometry part of covered_problems, for the lines of monitors_now and our_windows.
geometry_problems() {
    local monitors=$1 windows=$2 name w h x y n id
    while read -r name w h x y; do
        [ -n "$name" ] || continue
        n=$(awk -v g="$w $h $x $y" '$6 == "IsViewable" && $2 " " $3 " " $4 " " $5 == g' <<<"$windows" | wc -l)
        [ "$n" = 1 ] || echo "$name ${w}x$h+$x+$y has $n windows of ours"
    done <<<"$monitors"
    while read -r id w h x y _; do
        [ -n "$id" ] || continue
        awk -v g="$w $h $x $y" '$2 " " $3 " " $4 " " $5 == g {found = 1} END {exit !found}' <<<"$monitors" ||
            echo "a window of ours at ${w}x$h+$x+$y covers no monitor"
    done < <(awk '$6 == "IsViewable"' <<<"$windows")
    [ -n "$windows" ] || echo "no window of ours"
}

# expect_covered WHAT SETTING SECONDS [SHOWN_SECONDS]: the desk is as covered_problems
# wants it, each monitor with its window within SECONDS and showing what SETTING says
# within SHOWN_SECONDS (SECONDS unless given; fractions allowed), looked at again until
# then.
expect_covered() {
    local what=$1 setting=$2 start look placed_by shown_by placed= problems
    start=$(date +%s%3N)
    placed_by=$((start + $(awk -v s="$3" 'BEGIN {print int(s * 1000)}')))
    shown_by=$((start + $(awk -v s="${4:-$3}" 'BEGIN {print int(s * 1000)}')))
    while :; do
        look=$(date +%s%3N)
        # Windows out of place need no screenshot to tell.
        problems=$(covered_problems "$setting" windows)
        if [ -z "$problems" ]; then
            placed=${placed:-$look}
            problems=$(covered_problems "$setting")
            [ -z "$problems" ] && break
        fi
        [ -z "$placed" ] && [ "$look" -ge $placed_by ] && break
        [ "$look" -ge $shown_by ] && break
        sleep 0.1
    done
    if [ -z "$problems" ]; then
        pass "$what: each monitor has its window and shows $([ "$setting" = all ] && echo the scene || echo "the scene on the primary, black elsewhere") ($(monitors_now | awk '{printf "%s%s %sx%s+%s+%s", (NR > 1 ? ", " : ""), $1, $2, $3, $4, $5}'); in place within $((placed - start)) ms, showing it within $(($(date +%s%3N) - start)) ms)"
    else
        [ -z "$placed" ] && problems=$(covered_problems "$setting")
        fail "$what: $(tr '\n' ';' <<<"$problems" | sed 's/;$//; s/;/; /g'); monitors: $(monitors_now | tr '\n' ' ')windows: $(our_windows | awk '{printf "%sx%s+%s+%s %s; ", $2, $3, $4, $5, $6}')"
    fi
}
