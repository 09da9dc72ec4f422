# The compositors' D-Bus sides and KWin's fake input, for the checks that run GNOME's and
# Plasma's compositors (desktops_lib.sh runs it with Debian's Python): desktops.py WHAT ARGS...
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
elif what == "mutter-activity":
    # What stands for the user's activity in Mutter's idle monitor (Mutter started with
    # MUTTER_DEBUG_RESET_IDLETIME=1).
    name = "org.gnome.Mutter.IdleMonitor"
    dbus.Interface(bus.get_object(name, "/org/gnome/Mutter/IdleMonitor/Core"), name).ResetIdletime()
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
    sys.exit("desktops.py: what is " + what)
