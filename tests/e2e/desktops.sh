# The plain full-screen run on GNOME's and Plasma's compositors, each headless in a
# session bus of its own, with no X display in the program's environment (so it takes
# the Wayland route):
#   Mutter 43 (--headless, two virtual monitors): Meta-0 1920 x 1080, set to scale 2
#     through org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig (Mutter offers 2 only on
#     a monitor that large), and Meta-1 640 x 360 at scale 1. Mutter has no layer-shell:
#     the program covers each monitor with a full-screen xdg toplevel.
#   KWin 5.27 (--virtual, two outputs of 640 x 360 in the layout at scale 1.5, so
#     960 x 540 real pixels each): layer surfaces.
# What the compositor reports of its outputs is checked first (Mutter: GetCurrentState;
# KWin: its support information over D-Bus, whose geometry is in the layout, times the
# scale). Then every output must be covered at its real pixels and scale: the program's
# last report for each output (the configure the compositor sent it) must match, and on
# KWin a script run by KWin lists the windows, one of the program's on each output with
# the output's whole geometry. Mutter without the shell lists no windows on D-Bus: there
# the sizes Mutter configured the toplevels with are what is held to its monitors.
# A key ends the run with 0: on Mutter from the virtual keyboard of a remote-desktop
# session (org.gnome.Mutter.RemoteDesktop; its first key only brings the seat's keyboard
# up), on KWin through org_kde_kwin_fake_input, which KWin grants only to a program whose
# desktop entry names the interface (here a copy of Debian's Python, named by an entry in
# the session's own data folder). SIGTERM ends a run with 0. The figures printed: each
# compositor's start, each run's time to its first second of frames, the key's and the
# signal's time to the end of the run.
source "$(dirname "$0")/lib.sh"
[ "$os" = linux ] || { echo "desktops: Linux build only"; exit 77; }
need_tools mutter kwin_wayland dbus-run-session
# Debian's Python, with its D-Bus module (another python3 may come first on the path).
py=/usr/bin/python3
"$py" -c 'import dbus' 2>/dev/null || { echo "no D-Bus module for $py (tools/setup.sh installs python3-dbus)"; exit 77; }
export VESTRELLE_WAYLAND_REPORT=1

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

# The compositors' D-Bus sides, and KWin's fake input, from Debian's Python.
cat >"$work/desk.py" <<'PY'
import os, socket, struct, sys, time
what, args = sys.argv[1], sys.argv[2:]

if what == "fake-key":
    # A key (space) through KWin's org_kde_kwin_fake_input, on the Wayland wire.
    def text(s):
        b = s.encode() + b"\0"
        return struct.pack("<I", len(b)) + b + b"\0" * (-len(b) % 4)
    def send(obj, op, payload=b""):
        sock.sendall(struct.pack("<IHH", obj, op, 8 + len(payload)) + payload)
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
    buf, next_id = b"", 3
    def roundtrip():
        global buf, next_id
        callback, next_id = next_id, next_id + 1
        send(1, 0, struct.pack("<I", callback))
        events = []
        while True:
            while len(buf) >= 8:
                obj, op, size = struct.unpack("<IHH", buf[:8])
                if len(buf) < size:
                    break
                events.append((obj, op, buf[8:size]))
                buf = buf[size:]
                if obj == 1 and op == 0:
                    sys.exit("protocol error: %r" % events[-1][2][8:].rstrip(b"\0").decode())
                if obj == callback and op == 0:
                    return events
            data = sock.recv(65536)
            if not data:
                sys.exit("the compositor closed the connection")
            buf += data
    send(1, 1, struct.pack("<I", 2))  # the registry
    found = None
    for obj, op, p in roundtrip():
        if obj == 2 and op == 0:
            name, n = struct.unpack("<II", p[:8])
            if p[8:8 + n - 1] == b"org_kde_kwin_fake_input":
                found = (name, struct.unpack("<I", p[8 + n + (-n % 4):][:4])[0])
    if not found:
        sys.exit("no org_kde_kwin_fake_input for this program")
    if found[1] < 4:
        sys.exit("org_kde_kwin_fake_input version %d has no keys" % found[1])
    fake = next_id
    next_id += 1
    send(2, 0, struct.pack("<I", found[0]) + text("org_kde_kwin_fake_input") + struct.pack("<II", 4, fake))
    send(fake, 0, text("vestrelle check") + text("a key"))
    roundtrip()
    for state in (1, 0):
        send(fake, 10, struct.pack("<II", 57, state))  # keyboard_key, KEY_SPACE
        roundtrip()
    sys.exit(0)

import dbus
bus = dbus.SessionBus()
if what == "owned":
    # NAME: whether NAME is on the bus.
    sys.exit(0 if bus.name_has_owner(args[0]) else 1)

def display_config():
    return dbus.Interface(bus.get_object("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig"),
                          "org.gnome.Mutter.DisplayConfig")

def current_mode(monitors, connector):
    monitor = [m for m in monitors if m[0][0] == connector][0]
    return [mode for mode in monitor[1] if mode[6].get("is-current")][0]

if what == "mutter-monitors":
    # Each monitor in use: CONNECTOR WxH (its mode, real pixels) SCALE X Y
    serial, monitors, logical, props = display_config().GetCurrentState()
    for x, y, scale, transform, primary, members, _ in logical:
        for member in members:
            mode = current_mode(monitors, member[0])
            print(member[0], "%dx%d" % (mode[1], mode[2]), "%g" % scale, x, y)
elif what == "mutter-scales":
    # CONNECTOR=SCALE...: the monitors side by side in that order, in their current modes,
    # the first primary; a temporary configuration (nothing written to the user's files).
    dc = display_config()
    serial, monitors, logical, props = dc.GetCurrentState()
    configs, x = [], 0
    for connector, scale in (a.split("=") for a in args):
        mode = current_mode(monitors, connector)
        configs.append(dbus.Struct((dbus.Int32(x), dbus.Int32(0), dbus.Double(float(scale)), dbus.UInt32(0),
                                    dbus.Boolean(x == 0),
                                    dbus.Array([dbus.Struct((connector, mode[0], dbus.Dictionary({}, signature="sv")))],
                                               signature="(ssa{sv})"))))
        x += mode[1]  # the layout is in real pixels without scale-monitor-framebuffer
    dc.ApplyMonitorsConfig(serial, dbus.UInt32(1), dbus.Array(configs, signature="(iiduba(ssa{sv}))"),
                           dbus.Dictionary({}, signature="sv"))
elif what == "mutter-key":
    # PID: a key (space, evdev code 57) from a remote-desktop session's virtual keyboard,
    # again each second while process PID runs, five at most; prints how many were sent.
    # Headless Mutter's seat offers no keyboard until the session's first key (seen in
    # its capabilities): that key reaches no client, for none has a keyboard yet; the
    # program takes the new keyboard, and the next key ends the run.
    name = "org.gnome.Mutter.RemoteDesktop"
    path = dbus.Interface(bus.get_object(name, "/org/gnome/Mutter/RemoteDesktop"), name).CreateSession()
    session = dbus.Interface(bus.get_object(name, path), name + ".Session")
    session.Start()
    time.sleep(0.5)
    sent = 0
    while sent < 5 and os.path.exists("/proc/" + args[0]):
        for pressed in (True, False):
            session.NotifyKeyboardKeycode(dbus.UInt32(57), dbus.Boolean(pressed))
            time.sleep(0.05)
        sent += 1
        for _ in range(20):
            if not os.path.exists("/proc/" + args[0]):
                break
            time.sleep(0.05)
    print(sent)
    session.Stop()
elif what == "kwin-outputs":
    # Each output: NAME WxH (real pixels: the layout's size times the scale) SCALE X Y
    # and the layout's W H.
    info = dbus.Interface(bus.get_object("org.kde.KWin", "/KWin"), "org.kde.KWin").supportInformation()
    def flush(screen):
        if screen:
            x, y, size = screen["Geometry"].split(",")
            w, h = (int(v) for v in size.split("x"))
            s = float(screen["Scale"])
            print(screen["Name"], "%dx%d" % (round(w * s), round(h * s)), "%g" % s, x, y, w, h)
    screen = None
    for line in info.splitlines():
        line = line.strip()
        if line.startswith("Screen ") and line.endswith(":") and line[7:-1].isdigit():
            flush(screen)
            screen = {}
        elif screen is not None and not line:
            flush(screen)
            screen = None
        elif screen is not None and ": " in line:
            key, value = line.split(": ", 1)
            screen[key] = value.strip()
    flush(screen)
elif what == "kwin-script":
    # FILE NAME: loads the KWin script FILE as NAME and runs it.
    scripting = dbus.Interface(bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
    if scripting.loadScript(args[0], args[1], signature="ss") < 0:
        sys.exit("KWin did not load " + args[0])
    scripting.start()
else:
    sys.exit("desk.py: what is " + what)
PY

# KWin's script that lists the windows, each as a line "js: window TAG PID SCREEN X Y W H"
# (the frame geometry in the layout) in KWin's log.
kwin_windows_script() {
    cat >"$work/windows-$1.js" <<JS
var c = workspace.clientList();
for (var i = 0; i < c.length; i++) {
    var g = c[i].frameGeometry;
    print("window $1 " + c[i].pid + " " + c[i].screen + " " + g.x + " " + g.y + " " + g.width + " " + g.height);
}
JS
}

# Runs CMD... in the compositor's session (its bus and Wayland socket, no X display).
in_session() {
    env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" DBUS_SESSION_BUS_ADDRESS="$bus" "$@"
}

desk_py() {
    in_session "$py" "$work/desk.py" "$@"
}

# start_session NAME SOCKET BUS_NAME [VAR=VALUE...] COMMAND...: the compositor COMMAND in a
# session bus of its own, its log in $work/NAME.log; ready when the Wayland socket
# SOCKET is there and BUS_NAME is owned on the bus. Sets $session_pid (dbus-run-session),
# $comp_pid (the compositor), $bus and $socket.
start_session() {
    local name=$1 wanted_socket=$2 bus_name=$3 i
    shift 3
    rm -f "$desk/bus" "$desk/pid"
    mkdir -p "$desk/home/config" "$desk/home/data" "$desk/home/cache"
    socket=$wanted_socket
    bus=
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$desk" \
        HOME="$desk/home" XDG_CONFIG_HOME="$desk/home/config" XDG_DATA_HOME="$desk/home/data" \
        XDG_CACHE_HOME="$desk/home/cache" \
        dbus-run-session -- bash -c 'echo $$ >"$XDG_RUNTIME_DIR/pid"
            echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"; exec env "$@"' compositor "$@" \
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

start_mutter() {
    start_session mutter vestrelle-mutter org.gnome.Mutter.DisplayConfig GSETTINGS_BACKEND=memory \
        mutter --wayland --headless --no-x11 --wayland-display vestrelle-mutter \
        --virtual-monitor 1920x1080 --virtual-monitor 640x360 || return 1
    desk_py mutter-scales Meta-0=2 Meta-1=1 >"$work/scales.out" 2>&1 ||
        { fail "Mutter: scales 2 and 1 not taken: $(tail -n 2 "$work/scales.out")"; return 1; }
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

outputs_mutter() { desk_py mutter-monitors; }
outputs_kwin() { desk_py kwin-outputs; }
key_mutter() { desk_py mutter-key "$pid"; }
key_kwin() { in_session "$desk/kwin/vestrelle-check-key" "$work/desk.py" fake-key && echo 1; }

# The program's last report for each output it named in run NAME: "WxH SCALE SHELL", one
# a line, sorted.
covered() {
    sed -n 's/^vestrelle: wayland: //p' "$work/$1.out" |
        awk '{last[$1] = $2 " " ($4 + 0) " " $5} END {for (o in last) print last[o]}' | sort
}

# Waits up to SECONDS for run NAME to report EXPECTED (as covered prints it) and to have
# drawn a second of frames; false when it did not, or ended.
wait_covered() {
    local name=$1 expected=$2 seconds=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        [ "$(covered "$name")" = "$expected" ] && [ "$(reports "$name")" -gt 0 ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

run_output() {
    tr '\r' '\n' <"$work/$1.out" | grep -v '^- \|^$' | tail -n 4
}

# windows_kwin NAME: KWin lists a window of run NAME's on each of its outputs, with the
# output's whole geometry.
windows_kwin() {
    local name=$1 i lines screen n x y w h geometry missing=
    kwin_windows_script "$name"
    desk_py kwin-script "$work/windows-$name.js" "windows-$name" >"$work/script.out" 2>&1 ||
        { fail "$name: KWin's window list: $(tail -n 2 "$work/script.out")"; return; }
    for ((i = 0; i < 50; i++)); do
        lines=$(sed -n "s/^js: window $name //p" "$work/kwin.log")
        [ -n "$lines" ] && break
        sleep 0.1
    done
    screen=0
    while read -r n _ _ x y w h; do
        geometry="$x $y $w $h"
        awk -v p="$pid" -v s=$screen -v g="$geometry" '$1 == p && $2 == s && $3 " " $4 " " $5 " " $6 == g {f = 1} END {exit !f}' <<<"$lines" ||
            missing+="$n ($geometry) "
        screen=$((screen + 1))
    done < <(outputs_kwin)
    [ -z "$missing" ] && pass "$name: KWin lists a window of the program's covering each output: $(awk -v p="$pid" '$1 == p {printf "screen %s at %s,%s %sx%s; ", $2, $3, $4, $5, $6}' <<<"$lines")" ||
        fail "$name: KWin lists no window of the program's (pid $pid) filling $missing; its windows: $(tr '\n' ';' <<<"$lines")"
}

# A run that lingers after SIGTERM is what a user would notice. The signal can come
# while a frame is drawn, and a 1920 x 1080 frame takes about 200 ms on llvmpipe, several
# times that under the sanitizers on a busy machine.
term_limit_ms=2000

# name|the shell the program takes there|what the compositor must report: NAME WxH SCALE,
# one output a ";" (WxH in real pixels)
while IFS='|' read -r comp shell expected; do
    expected=$(tr ';' '\n' <<<"$expected")
    t0=$(date +%s%N)
    start_$comp || continue
    started_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    reported=$(outputs_$comp | awk '{print $1, $2, $3}')
    if [ "$reported" = "$expected" ]; then
        pass "$comp (up in $started_ms ms) reports $(tr '\n' ';' <<<"$reported" | sed 's/;$//; s/;/; /g')"
    else
        fail "$comp reports \"$(tr '\n' ';' <<<"$reported")\", not \"$(tr '\n' ';' <<<"$expected")\""
        stop_session
        continue
    fi
    # What each output must get: its real pixels and scale, on the shell named.
    want=$(awk -v shell="$shell" '{print $2, $3 + 0, shell}' <<<"$expected" | sort)
    for end in key term; do
        name=$comp-$end
        t0=$(date +%s%N)
        # (env execs the program: $pid is its own)
        env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$desk" DBUS_SESSION_BUS_ADDRESS="$bus" \
            "$exe" --fps >"$work/$name.out" 2>&1 &
        pid=$!
        started+=("$pid")
        if ! wait_covered "$name" "$want" 60; then
            fail "$name: the outputs are not covered as $(tr '\n' ';' <<<"$want"); reported: $(covered "$name" | tr '\n' ';') output: $(run_output "$name")"
            kill "$pid" 2>/dev/null
            wait_exit "$pid" 10
            continue
        fi
        pass "$name: every output covered at its real pixels, $(covered "$name" | tr '\n' ';' | sed 's/;$//; s/;/; /g'), drawing after $(( ($(date +%s%N) - t0) / 1000000 )) ms"
        [ "$end" = key ] && [ "$comp" = kwin ] && windows_kwin "$name"
        if [ "$end" = key ]; then
            t0=$(date +%s%N)
            key_$comp >"$work/key.out" 2>&1 ||
                fail "$name: the key was not sent: $(tail -n 2 "$work/key.out") $(grep -h 'fake_input' "$work/$comp.log" | tail -n 2)"
            wait_exit "$pid" 10
            ms=$(( ($(date +%s%N) - t0) / 1000000 ))
            keys=$(tail -n 1 "$work/key.out")
            [ "$code" = 0 ] && pass "$name: a key ends the run with 0 ($ms ms from the key tool's start, $keys key(s) sent)" ||
                fail "$name: after a key the run's exit is $code; output: $(run_output "$name")"
        else
            signal_and_time TERM
            [ "$code" = 0 ] && [ "$ms" -le $term_limit_ms ] && pass "$name: SIGTERM ends the run with 0 after $ms ms" ||
                fail "$name: SIGTERM: code $code after $ms ms (at most $term_limit_ms); output: $(run_output "$name")"
        fi
        [ "$code" = running ] && { kill -9 "$pid" 2>/dev/null; wait_exit "$pid" 5; }
    done
    stop_session
done <<'DESKTOPS'
mutter|xdg|Meta-0 1920x1080 2;Meta-1 640x360 1
kwin|layer|Virtual-0 960x540 1.5;Virtual-1 960x540 1.5
DESKTOPS
finish
