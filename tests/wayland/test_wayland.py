"""Cuewright as a native Wayland client on a headless sway, its hot keys through Debian's real portal
front-end on a bus of the test's own, served by a test backend (portal_backend.py).

Cases:
  portal        F9 and F10 pressed through the portal while another window has the focus, the text typed
                into the window, Enter: one cue in both files; the session closed with the window.
  absent        no portal on the bus: the one message, and the keys act while the window has the focus.
  no_interface  a portal without global shortcuts (as GNOME 43's): the same.
  declined      the user declines the binding: the same.
  second_start  a later start brings the running window forward with the activation token a launcher gave
                it, and says why it cannot without one.

Usage: test_wayland.py APP KEYPROBE CASE [ACTIVATIONTOKEN]. Run as root, sway (which refuses root) runs as
nobody."""

import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import cuewright_e2e as e2e  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "io.cuewright.Cuewright"
BACKEND = "org.freedesktop.impl.portal.desktop.cuewrighttest"
HOLD = 1.5  # seconds between F9 and F10, as a user would wait; the checks rest on the files, not on time


class Stack:
    """sway, a session bus, and what runs on them; everything started is ended by close()."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.sway_dir = tempfile.mkdtemp(prefix="cwsway", dir="/tmp")
        as_user = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.sway_dir, nobody.pw_uid, nobody.pw_gid)
            as_user = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups"]
        config = os.path.join(self.sway_dir, "config")
        with open(config, "w") as f:
            # A window that asks with a valid token takes the focus (sway's default marks it urgent).
            f.write("xwayland disable\noutput HEADLESS-1 resolution 1280x800\nfocus_on_window_activation focus\n")
        os.chmod(config, 0o644)
        sway_env = dict(os.environ, XDG_RUNTIME_DIR=self.sway_dir, HOME=self.sway_dir, WLR_BACKENDS="headless",
                        WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        for name in ("WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK"):
            sway_env.pop(name, None)
        self.start("sway", [*as_user, "sway", "-c", config], env=sway_env)
        self.wayland = e2e.wait_for(lambda: self.socket("wayland-"), what="sway's Wayland socket")
        self.swaysock = e2e.wait_for(lambda: self.socket("sway-ipc."), what="sway's IPC socket")
        self.bus = self.start_bus()
        self.env = dict(os.environ, WAYLAND_DISPLAY=self.wayland, SWAYSOCK=self.swaysock,
                        DBUS_SESSION_BUS_ADDRESS=self.bus, QT_QPA_PLATFORM="wayland")
        self.env.pop("DISPLAY", None)

    def socket(self, prefix):
        names = [n for n in os.listdir(self.sway_dir) if n.startswith(prefix) and not n.endswith(".lock")]
        return os.path.join(self.sway_dir, names[0]) if names else None

    def start(self, name, command, **kw):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, **kw)
        self.processes.append(process)
        return process

    def start_bus(self):
        """A session bus that activates nothing: what runs on it, the test starts."""
        folder = os.path.join(self.work, "bus")
        os.mkdir(folder)
        config = os.path.join(folder, "session.conf")
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir={folder}</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>
""")
        read, write = os.pipe()
        self.start("dbus", ["dbus-daemon", "--nofork", f"--config-file={config}", f"--print-address={write}"],
                   pass_fds=[write])
        os.close(write)
        with os.fdopen(read) as f:
            return f.readline().strip()

    def bus_names(self):
        out = e2e.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                      "org.freedesktop.DBus.ListNames", env=self.env, check=False).stdout
        return out

    def start_portal(self, backend_args=None):
        """The portal front-end, with the test backend unless backend_args is None."""
        portals = os.path.join(self.work, "portals")
        os.mkdir(portals)
        if backend_args is not None:
            with open(os.path.join(portals, "cuewrighttest.portal"), "w") as f:
                f.write(f"[portal]\nDBusName={BACKEND}\nInterfaces=org.freedesktop.impl.portal.GlobalShortcuts\n"
                        "UseIn=cuewrighttest\n")
            self.start("backend", ["/usr/bin/python3", os.path.join(HERE, "portal_backend.py"), *backend_args],
                       env=self.env)
            e2e.wait_for(lambda: BACKEND in self.bus_names(), what="the test backend on the bus")
        self.start("portal", ["/usr/libexec/xdg-desktop-portal", "-r", "-v"],
                   env=dict(self.env, XDG_DESKTOP_PORTAL_DIR=portals, XDG_CURRENT_DESKTOP="cuewrighttest"))
        e2e.wait_for(lambda: '"org.freedesktop.portal.Desktop"' in self.bus_names(), what="the portal on the bus")

    def backend(self, method, *args):
        out = e2e.run("dbus-send", "--session", "--print-reply=literal", f"--dest={BACKEND}",
                      "/org/freedesktop/portal/desktop", f"io.cuewright.test.PortalControl.{method}", *args,
                      env=self.env).stdout
        return out.strip()

    def backend_state(self):
        return json.loads(self.backend("State"))

    def toplevels(self, app_id=APP_ID):
        """The windows of app_id that sway shows, each a node of its tree."""
        tree = json.loads(e2e.run("swaymsg", "-s", self.swaysock, "-t", "get_tree", "-r").stdout)
        found = []

        def walk(node):
            if node.get("app_id") == app_id and node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(tree)
        return found

    def focused(self, app_id=APP_ID):
        return any(n["focused"] for n in self.toplevels(app_id))

    def focused_node(self, con_id):
        return any(n["focused"] and n["id"] == con_id for n in self.toplevels())

    def focus(self, app_id):
        e2e.run("swaymsg", "-s", self.swaysock, f'[app_id="{app_id}"] focus')
        e2e.wait_for(lambda: self.focused(app_id), what=f"{app_id} to take the focus")

    def wtype(self, *args):
        # Each run brings a keyboard of its own whose keymap the focused client takes in as the first key
        # arrives, and that key is lost: a modifier goes first, then the keys a moment later.
        e2e.run("wtype", "-M", "shift", "-m", "shift", "-s", "150", *args, env=self.env)

    def screenshot(self, path):
        e2e.run("grim", path, env=self.env)

    def close(self):
        for process in reversed(self.processes):
            e2e.stop(process)
        shutil.rmtree(self.sway_dir, ignore_errors=True)


def app_env(stack, work):
    env = dict(e2e.app_env(work), **{k: stack.env[k] for k in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                                "QT_QPA_PLATFORM")})
    env.pop("DISPLAY", None)
    env.pop("XDG_ACTIVATION_TOKEN", None)
    return env


def start_app(stack, app_binary, work, video=None):
    log = open(os.path.join(work, "app.log"), "wb")
    process = subprocess.Popen([app_binary] + ([video] if video else []), env=app_env(stack, work), stdout=log,
                               stderr=subprocess.STDOUT)
    stack.processes.append(process)
    e2e.wait_for(lambda: stack.toplevels(), what="the window on sway")
    return process


def app_log(work):
    with open(os.path.join(work, "app.log"), "rb") as f:
        return f.read().decode(errors="replace")


def video_colours(stack, work):
    """How many colours the video panel shows (testsrc's bars make many, an empty panel few)."""
    main = min(stack.toplevels(), key=lambda n: n["id"])
    rect = main["rect"]
    shot = os.path.join(work, "screen.png")
    stack.screenshot(shot)
    left, top, width, height = e2e.App.PANEL
    return int(e2e.run("convert", shot, "-crop", f"{width}x{height}+{rect['x'] + left}+{rect['y'] + top}",
                       "+repage", "-format", "%k", "info:").stdout)


def commit_typed_cue(stack, work, text):
    """Types the cue's text into the focused window and commits it; returns both files' cues."""
    stack.wtype(text)
    stack.wtype("-k", "Return")
    plain_path = os.path.join(work, "NoFormattalk.srt")
    formatted_path = os.path.join(work, "talk.srt")
    e2e.wait_for_file(plain_path, text.encode() + b"\r\n\r\n")
    e2e.wait_for_file(formatted_path, text.encode() + b"</b>\r\n\r\n")
    _, plain = e2e.read_srt(plain_path)
    _, formatted = e2e.read_srt(formatted_path)
    assert len(plain) == 1 and len(formatted) == 1, (plain, formatted)
    assert plain[0].start < plain[0].end, plain
    assert (plain[0].start, plain[0].end) == (formatted[0].start, formatted[0].end), (plain, formatted)
    return plain[0]


def through_portal(stack, app_binary, probe_binary, work, video):
    stack.start_portal([])
    start_app(stack, app_binary, work, video)
    wanted = {"cue-start": "F9", "cue-end": "F10", "edit": "F7", "continue": "F8"}

    def bound():
        sessions = stack.backend_state()["sessions"]
        return next((s for s in sessions.values() if s), None)
    shortcuts = e2e.wait_for(bound, what="the keys bound through the portal")
    assert {i: p["preferred_trigger"] for i, p in shortcuts.items()} == wanted, shortcuts
    assert all(p["description"] for p in shortcuts.values()), shortcuts
    e2e.wait_for(lambda: stack.backend_state()["lists"] > 0, what="the triggers the desktop gave to be asked for")
    e2e.wait_for(lambda: video_colours(stack, work) > 50, what="the video's picture in the panel")

    # Another program's window has the focus while the keys are pressed.
    stack.start("keyprobe", [probe_binary, os.path.join(work, "probe.log")], env=stack.env)
    e2e.wait_for(lambda: stack.focused("keyprobe"), what="the other window to take the focus")
    stack.backend("Press", "string:cue-start")
    time.sleep(HOLD)  # the user's pace between the keys
    stack.backend("Press", "string:cue-end")
    stack.focus(APP_ID)
    commit_typed_cue(stack, work, "hello wayland")
    assert "act only while the window is active" not in app_log(work), app_log(work)
    assert len(stack.toplevels()) == 1, "a message box appeared with the keys bound"

    main = stack.toplevels()[0]
    e2e.run("swaymsg", "-s", stack.swaysock, f"[con_id={main['id']}] kill")
    closed = e2e.wait_for(lambda: stack.backend_state()["closed"], what="the portal session to be closed")
    assert len(closed) == 1, closed


def focus_only(stack, app_binary, work, video, reason):
    """The one message naming the reason, then the keys act while the window has the focus."""
    app = start_app(stack, app_binary, work, video)
    e2e.wait_for(lambda: len(stack.toplevels()) == 2, what="the message that the keys act only in the window")
    said = [line for line in app_log(work).splitlines() if "act only while the window is active" in line]
    assert len(said) == 1 and reason in said[0], app_log(work)
    box = max(stack.toplevels(), key=lambda n: n["id"])
    e2e.wait_for(lambda: stack.focused_node(box["id"]), what="the message to take the focus")
    stack.wtype("-k", "Return")
    e2e.wait_for(lambda: len(stack.toplevels()) == 1, what="the message to close")
    stack.focus(APP_ID)
    e2e.wait_for(lambda: video_colours(stack, work) > 50, what="the video's picture in the panel")
    stack.wtype("-k", "F9")
    time.sleep(HOLD)
    stack.wtype("-k", "F10")
    commit_typed_cue(stack, work, "hello focus")
    assert len(stack.toplevels()) == 1, "the message came again"
    assert app.poll() is None


def second_start(stack, app_binary, probe_binary, work, token_binary):
    stack.start_portal([])  # the keys bound, so no message stands in the window's way
    start_app(stack, app_binary, work)
    e2e.wait_for(lambda: any(stack.backend_state()["sessions"].values()), what="the keys bound")
    stack.start("keyprobe", [probe_binary, os.path.join(work, "probe.log")], env=stack.env)
    e2e.wait_for(lambda: stack.focused("keyprobe"), what="the other window to take the focus")

    alone = e2e.run(app_binary, env=app_env(stack, work), check=False)
    assert alone.returncode == 0, alone
    assert "activation token" in alone.stderr, alone.stderr

    token = e2e.run(token_binary, APP_ID, env=stack.env).stdout.strip()
    launched = e2e.run(app_binary, env=dict(app_env(stack, work), XDG_ACTIVATION_TOKEN=token), check=False)
    assert launched.returncode == 0, launched
    assert "activation token" not in launched.stderr, launched.stderr
    e2e.wait_for(lambda: stack.focused(APP_ID), what="the running window to come forward")
    assert len(stack.toplevels()) == 1, "the later starts made windows of their own"


def main(app_binary, probe_binary, case, token_binary=None):
    work = tempfile.mkdtemp(prefix="cuewright-wayland-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    stack = Stack(work)
    try:
        if case == "portal":
            through_portal(stack, app_binary, probe_binary, work, video)
        elif case == "absent":
            focus_only(stack, app_binary, work, video, "门户服务")
        elif case == "no_interface":
            stack.start_portal()
            focus_only(stack, app_binary, work, video, "GlobalShortcuts")
        elif case == "declined":
            stack.start_portal(["--decline"])
            focus_only(stack, app_binary, work, video, "拒绝")
        elif case == "second_start":
            second_start(stack, app_binary, probe_binary, work, token_binary)
        else:
            raise SystemExit(f"unknown case {case}")
    except BaseException:
        for name in sorted(os.listdir(work)):
            if name.endswith(".log"):
                print(f"--- {name}\n{open(os.path.join(work, name), errors='replace').read()[-4000:]}")
        raise
    finally:
        stack.close()
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
