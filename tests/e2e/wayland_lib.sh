# Shared helpers of the Wayland checks, sourced after nothing else (it sources lib.sh,
# whose pass, fail, finish and timing helpers they use). start_sway runs a headless sway
# of the check's own as the throwaway user vestrelle-wl (sway refuses to run as root),
# in a runtime folder of its own, with two outputs:
#   HEADLESS-1  640 x 360 at (0, 0), scale 1
#   HEADLESS-2  800 x 600 at (640, 0), scale 2 (400 x 300 in the layout)
# and add_output adds HEADLESS-3, 640 x 360 at (0, 360), scale 1.
# Its background is #ff00ff, which no frame of the scene holds: a pixel of it in a
# screenshot is one that nothing of ours covers. The compositor, and whatever the user
# started in its session, end with the check.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ "$os" = linux ] || { echo "Wayland: Linux build only"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "needs root to run the compositor as a throwaway user"; exit 77; }
need_tools sway swaymsg grim wtype swayidle setpriv convert compare python3

wl_user=vestrelle-wl
wl_home=/home/$wl_user
made_wl_user=0
wl_runtime=
wl_sway=
# The command that runs what follows it as the user in the compositor's session, with
# the check's environment (the sanitizers' options, VESTRELLE_*) but no X display. Its
# parts exec one another, so a process started with it keeps the pid the shell saw.
wl_cmd=()

# Every process of the user that runs in this check's session (its environment names the
# runtime folder), one pid a line.
wl_session_pids() {
    local p
    [ -n "$wl_runtime" ] || return 0
    for p in $(ps -u "$wl_user" -o pid= 2>/dev/null); do
        { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$wl_runtime" && echo "$p"
    done
}

wl_cleanup() {
    local p i left
    for p in $(wl_session_pids); do kill "$p" 2>/dev/null; done
    for ((i = 0; i < 30; i++)); do
        left=$(wl_session_pids)
        [ -z "$left" ] && break
        sleep 0.1
    done
    for p in $(wl_session_pids); do kill -9 "$p" 2>/dev/null; done
    [ -n "$wl_runtime" ] && rm -rf "$wl_runtime"
    [ $made_wl_user = 1 ] && userdel -r "$wl_user" >/dev/null 2>&1
}
# lib.sh's first: the program's runs end before the compositor they draw on.
trap 'cleanup; wl_cleanup' EXIT

# Runs CMD... as the user in the session and waits for it.
as_wl_user() {
    "${wl_cmd[@]}" "$@"
}

# Starts CMD... as the user in the session in the background; its output goes to
# $work/NAME.out. Sets $pid (CMD's own: see wl_cmd).
start_wl() {
    local name=$1; shift
    "${wl_cmd[@]}" "$@" >"$work/$name.out" 2>&1 &
    pid=$!
    started+=("$pid")
}

# Starts the program with ARGS in the session: start_wl_saver NAME [VAR=VALUE...] ARGS...
# (the assignments go into its environment).
start_wl_saver() {
    local name=$1; shift
    local assignments=()
    while [ $# -gt 0 ] && [[ $1 == [A-Z_]*=* ]]; do assignments+=("$1"); shift; done
    start_wl "$name" env "${assignments[@]}" "$exe" "$@"
}

# Starts sway and shapes its outputs as said above; fails the check when it cannot.
start_sway() {
    if ! id "$wl_user" >/dev/null 2>&1; then
        useradd -m "$wl_user" || { fail "cannot make the user $wl_user"; finish; }
        made_wl_user=1
    fi
    local uid gid i socket ipc
    uid=$(id -u "$wl_user")
    gid=$(id -g "$wl_user")
    wl_runtime=$(mktemp -d /tmp/vestrelle-wl.XXXXXX)
    chown "$wl_user:" "$wl_runtime"
    chmod 0700 "$wl_runtime"
    # The third output, which a check adds during a run (add_output), comes up in its
    # mode at once: a mode set after it appears would configure it twice.
    cat >"$wl_runtime/sway.conf" <<'CONF'
xwayland disable
output * bg #ff00ff solid_color
output HEADLESS-3 mode 640x360 position 0 360 scale 1
CONF
    chown "$wl_user:" "$wl_runtime/sway.conf"
    local user=(env -C / setpriv --reuid="$uid" --regid="$gid" --init-groups --
                env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK HOME="$wl_home" USER="$wl_user"
                LOGNAME="$wl_user" XDG_RUNTIME_DIR="$wl_runtime")
    # The program under test is in a build tree of root's: the user must reach it.
    "${user[@]}" test -x "$exe" || { fail "the user $wl_user cannot run $exe"; finish; }
    local suppressions=${LSAN_OPTIONS:-}
    suppressions=$(tr ':' '\n' <<<"$suppressions" | sed -n 's/^suppressions=//p')
    [ -z "$suppressions" ] || "${user[@]}" test -r "$suppressions" ||
        { fail "the user $wl_user cannot read the leak suppressions $suppressions"; finish; }
    "${user[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$wl_runtime/sway.conf" >"$work/sway.log" 2>&1 &
    wl_sway=$!
    for ((i = 0; i < 100; i++)); do
        socket=$(cd "$wl_runtime" && ls wayland-[0-9]* 2>/dev/null | grep -v '\.lock$' | head -n 1)
        ipc=$(ls "$wl_runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1)
        if [ -n "$socket" ] && [ -n "$ipc" ] &&
            "${user[@]}" SWAYSOCK="$ipc" swaymsg -t get_version >/dev/null 2>&1; then
            break
        fi
        kill -0 "$wl_sway" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$socket" ] && [ -n "$ipc" ] && kill -0 "$wl_sway" 2>/dev/null ||
        { fail "sway did not start: $(tail -n 5 "$work/sway.log")"; finish; }
    wl_cmd=("${user[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc")
    as_wl_user swaymsg create_output >/dev/null &&
        as_wl_user swaymsg 'output HEADLESS-1 mode 640x360 position 0 0 scale 1' >/dev/null &&
        as_wl_user swaymsg 'output HEADLESS-2 mode 800x600 position 640 0 scale 2' >/dev/null ||
        { fail "cannot shape sway's outputs: $(wl_outputs)"; finish; }
    local expected='HEADLESS-1 640 360 0 0 1
HEADLESS-2 800 600 640 0 2'
    [ "$(wl_outputs)" = "$expected" ] ||
        { fail "sway's outputs are $(wl_outputs | tr '\n' ';'), not as shaped"; finish; }
}

# The compositor's outputs, one a line: NAME WIDTH HEIGHT X Y SCALE (the mode's size in
# real pixels; the position in the layout).
wl_outputs() {
    as_wl_user swaymsg -t get_outputs -r | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    m, r = o["current_mode"], o["rect"]
    print(o["name"], m["width"], m["height"], r["x"], r["y"], "%g" % o["scale"])'
}

# Adds an output: the first is HEADLESS-3, shaped by the configuration above.
add_output() {
    as_wl_user swaymsg create_output >/dev/null
}

# start_nested_sway: a second sway inside the first, with two outputs, WL-1 and WL-2,
# that are two of the first one's windows, side by side on HEADLESS-1 (sway 1.7 cannot
# take a headless output away; closing such a window takes its output away). The
# session's helpers (as_wl_user, start_wl, start_wl_saver, wl_outputs, shot) then act in
# the nested session until stop_nested_sway ends it. remove_nested_output NAME closes
# the window of output NAME.
wl_outer_cmd=()
wl_nested=
start_nested_sway() {
    local i before socket ipc
    before=$(cd "$wl_runtime" && ls)
    cat >"$wl_runtime/nested.conf" <<'CONF'
xwayland disable
output * bg #ff00ff solid_color
CONF
    chown "$wl_user:" "$wl_runtime/nested.conf"
    wl_outer_cmd=("${wl_cmd[@]}")
    "${wl_cmd[@]}" WLR_BACKENDS=wayland WLR_WL_OUTPUTS=2 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$wl_runtime/nested.conf" >"$work/nested_sway.log" 2>&1 &
    wl_nested=$!
    for ((i = 0; i < 100; i++)); do
        socket=$(cd "$wl_runtime" && ls | grep -vxF "$before" | grep -E '^wayland-[0-9]+$' | head -n 1)
        ipc=$(cd "$wl_runtime" && ls | grep -vxF "$before" | grep -E '^sway-ipc\.' | head -n 1)
        if [ -n "$socket" ] && [ -n "$ipc" ]; then
            wl_cmd=("${wl_outer_cmd[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$wl_runtime/$ipc")
            [ "$(wl_outputs 2>/dev/null | awk '{print $1}' | tr '\n' ' ')" = "WL-1 WL-2 " ] && return 0
        fi
        kill -0 "$wl_nested" 2>/dev/null || break
        sleep 0.1
    done
    fail "the nested sway did not start: $(tail -n 5 "$work/nested_sway.log")"
    stop_nested_sway
    return 1
}

remove_nested_output() {
    "${wl_outer_cmd[@]}" swaymsg "[title=\"wlroots - $1\$\"] kill" >/dev/null
}

stop_nested_sway() {
    [ -n "$wl_nested" ] || return 0
    kill "$wl_nested" 2>/dev/null
    wait_exit "$wl_nested" 5
    [ "$code" = running ] && kill -9 "$wl_nested" 2>/dev/null
    wl_cmd=("${wl_outer_cmd[@]}")
    wl_nested=
}

# Takes a screenshot of OUTPUT (all its real pixels) into FILE.
shot() {
    as_wl_user grim -o "$1" - >"$2"
}

# Prints how many pixels of image FILE are the compositor's background, #ff00ff.
background_pixels() {
    convert "$1" -alpha off -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
        -format '%[fx:round(mean * w * h)]\n' info:
}

# The program's reports of its Wayland surfaces so far in run NAME, one a line:
# OUTPUT WIDTHxHEIGHT scale S SHELL.
wayland_reports() {
    sed -n 's/^vestrelle: wayland: //p' "$work/$1.out"
}

# The last report of OUTPUT in run NAME ("" when none).
last_report() {
    wayland_reports "$1" | awk -v o="$2" '$1 == o' | tail -n 1
}

# Waits up to SECONDS (fractions allowed) for run NAME to have reported each OUTPUT...
# with a size; false when it did not, or ended.
wait_surfaces() {
    local name=$1 seconds=$2 i output missing
    shift 2
    for ((i = 0; i < $(awk -v s="$seconds" 'BEGIN {print int(s * 20)}'); i++)); do
        missing=0
        for output in "$@"; do
            last_report "$name" "$output" | grep -qE ' [1-9][0-9]*x[1-9][0-9]* ' || missing=1
        done
        [ $missing = 0 ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
