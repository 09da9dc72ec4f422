# Shared helpers of the checks that run GNOME's and Plasma's compositors headless, each
# in a session bus of its own under a 0700 /tmp/vestrelle-desk.* (they run as root; the
# program gets the session's bus and Wayland socket, no X display). Sourced after nothing
# else (it sources lib.sh). start_session runs a compositor there and stop_session ends
# it; start_kwin is KWin 5.27 --virtual with two outputs of 640 x 360 at 1.5 (a copy of
# kwin_wayland, whose file capability some containers refuse) and a key client KWin grants
# its fake input to; key_kwin sends a key through it, kwin_windows lists KWin's windows.
# The D-Bus calls and the key go through desktops.py, with Debian's Python.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ "$os" = linux ] || { echo "desktops: Linux build only"; exit 77; }
need_tools dbus-run-session
# Debian's Python, with its D-Bus module (another python3 may come first on the path).
py=/usr/bin/python3
"$py" -c 'import dbus' 2>/dev/null || { echo "no D-Bus module for $py (tools/setup.sh installs python3-dbus)"; exit 77; }
desk_script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/desktops.py

desk=$(mktemp -d /tmp/vestrelle-desk.XXXXXX)
chmod 0700 "$desk"
session_pid=
comp_pid=
bus=
socket=

desk_cleanup() {
    stop_session
    rm -rf "$desk"
}
# lib.sh's first: the program's runs end before the compositor they draw on.
trap 'cleanup; desk_cleanup' EXIT

# Runs CMD... in the compositor's session (its bus and Wayland socket, no X display).
in_session() {
    env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" DBUS_SESSION_BUS_ADDRESS="$bus" "$@"
}

desk_py() {
    in_session "$py" "$desk_script" "$@"
}

# start_session NAME SOCKET BUS_NAME [VAR=VALUE...] COMMAND...: the compositor COMMAND in a
# session bus of its own, its log in $work/NAME.log; ready when the Wayland socket
# SOCKET is there and BUS_NAME is owned on the bus. Sets $session_pid (dbus-run-session),
# $comp_pid (the compositor), $bus and $socket. When $session_first names a file, the
# session's shell sources it before it starts the compositor (for services the compositor
# looks for at its start).
start_session() {
    local name=$1 wanted_socket=$2 bus_name=$3 i
    shift 3
    rm -f "$desk/bus" "$desk/pid"
    mkdir -p "$desk/home/config" "$desk/home/data" "$desk/home/cache"
    socket=$wanted_socket
    bus=
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$desk" \
        HOME="$desk/home" XDG_CONFIG_HOME="$desk/home/config" XDG_DATA_HOME="$desk/home/data" \
        XDG_CACHE_HOME="$desk/home/cache" SESSION_FIRST="${session_first:-}" \
        dbus-run-session -- bash -c 'echo $$ >"$XDG_RUNTIME_DIR/pid"
            echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"
            [ -z "$SESSION_FIRST" ] || . "$SESSION_FIRST"
            exec env -u SESSION_FIRST "$@"' compositor "$@" \
        >"$work/$name.log" 2>&1 &
    session_pid=$!
    for ((i = 0; i < 300; i++)); do
        [ -z "$bus" ] && [ -s "$desk/bus" ] && bus=$(cat "$desk/bus")
        if [ -n "$bus" ] && [ -S "$desk/$socket" ] && desk_py owned "$bus_name" 2>/dev/null; then
            comp_pid=$(cat "$desk/pid")
            return 0
        fi
        kill -0 "$session_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "$name did not start: $(grep -v 'fd limit' "$work/$name.log" | tail -n 5)"
    stop_session
    return 1
}

stop_session() {
    local p
    [ -n "$session_pid" ] || return 0
    [ -n "$comp_pid" ] && kill "$comp_pid" 2>/dev/null
    wait_exit "$session_pid" 10
    if [ "$code" = running ]; then
        for p in $(ps -o pid= --ppid "$session_pid"); do kill -9 "$p" 2>/dev/null; done
        kill -9 "$session_pid" 2>/dev/null
    fi
    session_pid=
    comp_pid=
}

# start_headless_mutter "WxH..." [VAR=VALUE...]: Mutter with no X11 and a virtual monitor
# of each size (Meta-0, Meta-1...), the variables in its environment, on the Wayland
# socket vestrelle-mutter.
start_headless_mutter() {
    local size monitors=()
    for size in $1; do monitors+=(--virtual-monitor "$size"); done
    shift
    start_session mutter vestrelle-mutter org.gnome.Mutter.DisplayConfig GSETTINGS_BACKEND=memory "$@" \
        mutter --wayland --headless --no-x11 --wayland-display vestrelle-mutter "${monitors[@]}"
}

# KWin's binary carries a file capability that some containers refuse to exec; a plain
# copy runs (KWin wants its path to end in /kwin_wayland). KWin grants its fake input to a
# program by the first desktop entry whose Exec names the program's executable, from its
# service cache (built at its first look, in the session's cache folder): Debian's own
# entry for python3.11 names none, so the key client is a copy of Debian's Python that only
# the session's entry names.
start_kwin() {
    mkdir -p "$desk/kwin" "$desk/home/data/applications"
    cp /usr/bin/kwin_wayland "$desk/kwin/kwin_wayland"
    cp "$(readlink -f "$py")" "$desk/kwin/vestrelle-check-key"
    cat >"$desk/home/data/applications/vestrelle-check-key.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Vestrelle check key
Exec=$desk/kwin/vestrelle-check-key
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
DESKTOP
    start_session kwin vestrelle-kwin org.kde.KWin QT_QPA_PLATFORM=offscreen \
        "QT_LOGGING_RULES=kwin_scripting.debug=true;kwin_core.debug=true" \
        "$desk/kwin/kwin_wayland" --virtual --output-count 2 --scale 1.5 --width 640 --height 360 \
        --no-lockscreen --no-global-shortcuts --no-kactivities --socket vestrelle-kwin
}

outputs_kwin() { desk_py kwin-outputs; }
key_kwin() { in_session "$desk/kwin/vestrelle-check-key" "$desk_script" fake-key && echo 1; }

# KWin's script that lists the windows, each as a line "js: window TAG PID SCREEN X Y W H"
# (the frame geometry in the layout) in KWin's log, then "js: window TAG end"; TAG names
# one listing.
kwin_windows_script() {
    cat >"$work/windows-$1.js" <<JS
var c = workspace.clientList();
for (var i = 0; i < c.length; i++) {
    var g = c[i].frameGeometry;
    print("window $1 " + c[i].pid + " " + c[i].screen + " " + g.x + " " + g.y + " " + g.width + " " + g.height);
}
print("window $1 end");
JS
}

# kwin_windows TAG: loads and runs a script that lists KWin's windows now (TAG new each
# time: KWin keeps a script's name) and prints them, one a line: PID SCREEN X Y W H.
# False when KWin did not run it within 5 s.
kwin_windows() {
    local tag=$1 i lines
    kwin_windows_script "$tag"
    desk_py kwin-script "$work/windows-$tag.js" "windows-$tag" >"$work/script.out" 2>&1 || return 1
    for ((i = 0; i < 100; i++)); do
        lines=$(sed -n "s/^js: window $tag //p" "$work/kwin.log")
        grep -qx end <<<"$lines" && { grep -vx end <<<"$lines"; return 0; }
        sleep 0.05
    done
    return 1
}
