"""A desktop portal backend for the tests: the global shortcuts a desktop would offer, served to Debian's
real portal front-end. It binds what it is asked to bind with the preferred triggers (or declines, with
--decline), and a control interface presses a bound shortcut (Activated, then Deactivated) and tells what
the front-end asked of it."""

import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.impl.portal.desktop.cuewrighttest"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.impl.portal.GlobalShortcuts"
SESSION = "org.freedesktop.impl.portal.Session"
CONTROL = "io.cuewright.test.PortalControl"


class Session(dbus.service.Object):
    def __init__(self, bus, path, backend):
        super().__init__(bus, path)
        self.path = path
        self.backend = backend

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.backend.closed.append(self.path)
        self.remove_from_connection()

    @dbus.service.signal(SESSION, signature="")
    def Closed(self):
        pass


class Backend(dbus.service.Object):
    def __init__(self, bus, decline):
        super().__init__(bus, PATH)
        self.bus = bus
        self.decline = decline
        self.sessions = {}  # path -> the shortcuts bound in it, id -> properties
        self.lists = 0
        self.closed = []

    @dbus.service.method(SHORTCUTS, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        self.sessions[str(session_handle)] = {}
        Session(self.bus, session_handle, self)
        # The front-end reads a list even from a new session.
        return 0, {"shortcuts": dbus.Array([], signature="(sa{sv})")}

    @dbus.service.method(SHORTCUTS, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}")
    def BindShortcuts(self, handle, session_handle, shortcuts, parent_window, options):
        if self.decline:
            return 1, {}
        bound = self.sessions.setdefault(str(session_handle), {})
        for shortcut_id, properties in shortcuts:
            bound[str(shortcut_id)] = {str(k): str(v) for k, v in properties.items()}
        return 0, {"shortcuts": self.listed(session_handle)}

    @dbus.service.method(SHORTCUTS, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session_handle):
        self.lists += 1
        return 0, {"shortcuts": self.listed(session_handle)}

    def listed(self, session_handle):
        return dbus.Array(
            [(i, {"description": p["description"], "trigger_description": p["preferred_trigger"]})
             for i, p in self.sessions.get(str(session_handle), {}).items()],
            signature="(sa{sv})")

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session_handle, shortcuts):
        pass

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Press(self, shortcut_id):
        """A press and release of the shortcut in every session that bound it."""
        for session, bound in self.sessions.items():
            if shortcut_id in bound:
                now = dbus.UInt64(int(time.monotonic() * 1000))
                self.Activated(dbus.ObjectPath(session), shortcut_id, now, {})
                self.Deactivated(dbus.ObjectPath(session), shortcut_id, now, {})

    @dbus.service.method(CONTROL, in_signature="", out_signature="s")
    def State(self):
        return json.dumps({"sessions": self.sessions, "lists": self.lists, "closed": self.closed})


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    backend = Backend(bus, "--decline" in sys.argv)
    # The name last: once it is there, everything behind it answers.
    name = dbus.service.BusName(NAME, bus)
    GLib.MainLoop().run()
    del backend, name


if __name__ == "__main__":
    main()
