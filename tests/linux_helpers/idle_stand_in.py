# Stand-ins for the desktop services that keep an idle session's scene from showing, for
# tests/e2e/idle_mutter.sh: idle_stand_in.py WHAT, driven by lines on standard input ("on"
# holds it, "off" lets go; each answered "held" or "released" once the service's signal is
# out). Prints "ready" once its name is on the bus. WHAT is session-manager, screen-shield,
# policy-agent (the session bus) or logind (the bus DBUS_SYSTEM_BUS_ADDRESS names).
import sys
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
what = sys.argv[1]
PROPS = "org.freedesktop.DBus.Properties"


class Service(dbus.service.Object):
    # The state a property or method reports: held or not.
    held = False

    def props(self):
        return {}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props()

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class SessionManager(Service):
    # gnome-session: InhibitedActions, bit 8 for idle; the new value in the signal.
    iface = "org.gnome.SessionManager"

    def props(self):
        return {"InhibitedActions": dbus.UInt32(8 if self.held else 0)}

    def changed(self):
        self.PropertiesChanged(self.iface, self.props(), dbus.Array([], signature="s"))

    # Mutter hands the session its Wayland display at start.
    @dbus.service.method("org.gnome.SessionManager", in_signature="ss")
    def Setenv(self, name, value):
        pass


class Logind(Service):
    # logind: BlockInhibited, kinds joined by ":"; the signal names it only as changed.
    iface = "org.freedesktop.login1.Manager"

    def props(self):
        return {"BlockInhibited": "shutdown:idle:sleep" if self.held else "shutdown:sleep"}

    def changed(self):
        self.PropertiesChanged(self.iface, dbus.Dictionary({}, signature="sv"), ["BlockInhibited"])


class ScreenShield(Service):
    @dbus.service.method("org.gnome.ScreenSaver", out_signature="b")
    def GetActive(self):
        return self.held

    @dbus.service.signal("org.gnome.ScreenSaver", signature="b")
    def ActiveChanged(self, active):
        pass

    def changed(self):
        self.ActiveChanged(self.held)


class PolicyAgent(Service):
    # Plasma: inhibitions of the screen's idle handling (policy 4).
    @dbus.service.method("org.kde.Solid.PowerManagement.PolicyAgent", in_signature="u", out_signature="b")
    def HasInhibition(self, policies):
        return bool(self.held and policies & 4)

    @dbus.service.signal("org.kde.Solid.PowerManagement.PolicyAgent", signature="a(ss)as")
    def InhibitionsChanged(self, added, removed):
        pass

    def changed(self):
        self.InhibitionsChanged(dbus.Array([("vestrelle check", "a row")] if self.held else [], signature="(ss)"),
                                dbus.Array([] if self.held else ["vestrelle check"], signature="s"))


kinds = {
    "session-manager": (SessionManager, "org.gnome.SessionManager", "/org/gnome/SessionManager", False),
    "logind": (Logind, "org.freedesktop.login1", "/org/freedesktop/login1", True),
    "screen-shield": (ScreenShield, "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", False),
    "policy-agent": (PolicyAgent, "org.kde.Solid.PowerManagement.PolicyAgent",
                     "/org/kde/Solid/PowerManagement/PolicyAgent", False),
}
kind, name, path, system = kinds[what]
bus = dbus.SystemBus() if system else dbus.SessionBus()
service = kind(bus, path)
keep = dbus.service.BusName(name, bus)
print("ready", flush=True)


def command(source, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    service.held = line.strip() == "on"
    service.changed()
    print("held" if service.held else "released", flush=True)
    return True


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
loop = GLib.MainLoop()
loop.run()
