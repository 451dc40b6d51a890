"""Drives the built Cuewright under X as a user would: keys only, real player, real files.

Shared by the end-to-end tests: starts the app with its own settings folder, finds its
window, sends keys with xdotool, reads screenshots with ImageMagick, and parses SRT
files with python3-srt (an independent reader).

Nothing here waits for a fixed time: each step waits for what it brings about (a window
mapped or gone, the keyboard focus, a file's content, the video's picture), up to a
deadline that only bounds a hang. Time stamps taken around each key press bracket the
moment it was made, so tests derive their tolerances from them and from the frame step."""

import os
import subprocess
import tempfile
import time

import srt


def run(*args, check=True, **kw):
    result = subprocess.run(list(args), capture_output=True, text=True, **kw)
    if check and result.returncode != 0:
        # What the command said is the only clue to a failure seen once in a long run.
        raise RuntimeError(f"{list(args)} exited with {result.returncode}: {result.stderr.strip()}")
    return result


# The test clip's frame rate: the player's position steps by one frame.
FPS = 25
FRAME_STEP = 1.0 / FPS
# Bounds every wait; a busy machine is slow, not wrong.
DEADLINE = 60.0


def make_clip(path, seconds=30):
    run("ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
        f"testsrc=size=320x240:rate={FPS}:duration={seconds}", "-f", "lavfi", "-i",
        f"sine=frequency=440:duration={seconds}", "-c:v", "libx264", "-g", "50", "-keyint_min", "50",
        "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path)


def make_cut_clip(path, cut=2, moving=False):
    """A clip at 25 frames a second without sound: two unlike pictures joined by a hard cut at `cut` seconds,
    each that long. The second still bars, or, `moving`, the first's moving picture in negative, so that
    playback after the cut can be seen."""
    shape = f"s=320x180:r={FPS}:d={cut}"
    second = f"testsrc2={shape},negate" if moving else f"smptehdbars={shape}"
    run("ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", f"testsrc2={shape}", "-f", "lavfi", "-i", second,
        "-filter_complex", "[0][1]concat=n=2:v=1:a=0", "-c:v", "libx264", "-pix_fmt", "yuv420p", path)


def wait_for(predicate, timeout=DEADLINE, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    ended = ended_apps()  # an app that ended is the likeliest reason
    raise AssertionError(f"timed out waiting for {what}" + (f"\n{ended}" if ended else ""))


def find_window(name, timeout=DEADLINE, only_visible=True, pid=None):
    """A window with that title; with `pid`, one of that process's: a program that has just ended may still
    have its window listed for a moment, until the server has seen its connection close."""
    def search():
        visible = ["--onlyvisible"] if only_visible else []
        owner = ["--all", "--pid", str(pid)] if pid else []  # every condition, not any
        out = run("xdotool", "search", *visible, *owner, "--name", f"^{name}$", check=False).stdout.split()
        return out[0] if out else None
    return wait_for(search, timeout, f"window {name}")


def wait_gone(window, what="the window"):
    """Waits until the window is unmapped or destroyed."""
    def gone():
        result = run("xdotool", "getwindowname", window, check=False)
        mapped = run("xdotool", "search", "--onlyvisible", "--name", ".*", check=False).stdout.split()
        return result.returncode != 0 or window not in mapped
    wait_for(gone, what=f"{what} to close")


def focused_window():
    return run("xdotool", "getwindowfocus", check=False).stdout.strip()


def wait_for_focus(window, what="the window"):
    wait_for(lambda: focused_window() == window, what=f"{what} to take the keyboard focus")


def focus(window):
    # Asked again until it holds: on a busy machine the window may not be viewable yet when first asked
    # (xdotool then fails with BadMatch), or another window may take the focus back meanwhile.
    last = {}

    def taken():
        last["ask"] = run("xdotool", "windowfocus", "--sync", window, check=False)
        last["focused"] = focused_window()
        return last["ask"].returncode == 0 and last["focused"] == window

    try:
        wait_for(taken, what="the window to take the keyboard focus")
    except AssertionError as timeout:
        raise AssertionError(f"{timeout}: window {window}, focus on {last.get('focused')!r}, xdotool said "
                             f"{last['ask'].stderr.strip()!r}") from None


def start_openbox():
    """openbox on this display with the configuration Debian ships, as a desktop user starting it has it;
    returns its process once it manages windows."""
    wm = subprocess.Popen(["openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout,
             what="the window manager")
    return wm


def key(*keys):
    run("xdotool", "key", "--clearmodifiers", *keys)


def timed_key(*keys):
    """Presses the keys; returns the monotonic times right before and right after, which bracket the press."""
    before = time.monotonic()
    key(*keys)
    return before, time.monotonic()


def type_text(text):
    run("xdotool", "type", "--delay", "15", text)


def window_origin(window):
    """The window's top-left corner on the screen."""
    out = run("xdotool", "getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def screen_info(x, y, width, height, fmt):
    """ImageMagick's `fmt` (e.g. %k, %#) for this rectangle of the screen, shot now; nothing is left on disk."""
    shot = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    return subprocess.run(["convert", "png:-", "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format", fmt,
                           "info:"], input=shot, check=True, capture_output=True).stdout.decode().strip()


def colours_in(x, y, width, height):
    """How many distinct colours a screenshot shows in this rectangle of the screen."""
    return int(screen_info(x, y, width, height, "%k"))


def picture_signature(x, y, width, height):
    """A digest of the picture in this rectangle of the screen: it changes when the picture does."""
    return screen_info(x, y, width, height, "%#")


def wait_for_file(path, *needles, what=None):
    """Waits until the file holds every one of these byte strings; returns its content."""
    def content():
        try:
            with open(path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return None
        return data if all(n in data for n in needles) else None
    return wait_for(content, what=what or f"{os.path.basename(path)} holding {needles}")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:")) / 1024


# glibc gives each further thread's arena heaps of this size, aligned to it.
ARENA_HEAP = 64 << 20


def resident_parts_mb(pid):
    """Resident memory (MB) by where it lies: the main heap, which holds what the GUI thread allocates
    (our documents and widgets, Qt, the player's subtitle renderer, which draws on that thread); the
    malloc arenas of the other threads (mpv's decoders and demuxer, Qt's helpers); and the rest
    (stacks, mapped files, large blocks of their own)."""
    parts = {"heap": 0, "arenas": 0, "rest": 0}
    part = "rest"
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and ":" not in fields[0]:
                start = int(fields[0].split("-")[0], 16)
                name = fields[5] if len(fields) > 5 else ""
                part = "heap" if name == "[heap]" else "arenas" if not name and start % ARENA_HEAP == 0 else "rest"
            elif fields[0] == "Rss:":
                parts[part] += int(fields[1])
    return {name: kb / 1024 for name, kb in parts.items()}


def read_srt(path):
    with open(path, "rb") as f:
        data = f.read()
    return data, list(srt.parse(data.decode("utf-8"), ignore_errors=False))


def stop(process):
    """Ends the process, asking first."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


_runtime_dirs = {}


def runtime_dir(workdir):
    """The runtime folder of the app started for this work folder, the same for every start. Made in the
    display's own runtime folder where there is one, else under /tmp: the app's socket path in it must stay
    within the 107 bytes a local socket's path may have, which a work folder deep in a temporary folder
    may not."""
    if workdir not in _runtime_dirs:
        _runtime_dirs[workdir] = tempfile.mkdtemp(prefix="cw", dir=os.environ.get("XDG_RUNTIME_DIR", "/tmp"))
    return _runtime_dirs[workdir]


def app_env(workdir):
    """The environment for the app under test: settings, a log, a cache and a runtime folder of its own, so that
    neither a program the user runs nor another test's stands in for it (it runs once per user)."""
    return dict(os.environ, XDG_CONFIG_HOME=os.path.join(workdir, "config"), XDG_STATE_HOME=os.path.join(workdir, "state"),
                XDG_CACHE_HOME=os.path.join(workdir, "cache"), XDG_RUNTIME_DIR=runtime_dir(workdir))


# Every app started, so that a wait that failed can say which of them had ended, and how.
_started = []


def ended_apps():
    """What each app started here that has ended said last, with its exit status."""
    notes = []
    for app in _started:
        if app.process.poll() is not None:
            app.log.flush()
            with open(app.log.name, "rb") as f:
                tail = f.read()[-2000:].decode(errors="replace")
            notes.append(f"app {app.process.pid} ended with {app.process.returncode}; its output ends:\n{tail}")
    return "\n".join(notes)


class App:
    """The built app, started with a settings folder of its own."""

    def __init__(self, binary, workdir, *args):
        self.env = app_env(workdir)
        self.log = open(os.path.join(workdir, "app.log"), "wb")
        self.process = subprocess.Popen([binary, *args], env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        _started.append(self)
        self.window = find_window("Subwright", pid=self.process.pid)

    # Parts of the window, relative to it: the video panel's inside, and the two mark buttons.
    PANEL = (32 + 20, 107 + 20, 300, 260)
    MARK_BUTTONS = (419, 76, 280, 38)

    def on_screen(self, part):
        x, y = window_origin(self.window)
        left, top, width, height = part
        return x + left, y + top, width, height

    def video_colours(self):
        return colours_in(*self.on_screen(self.PANEL))

    def signature(self, part):
        """A digest of what this part of the window shows now."""
        return picture_signature(*self.on_screen(part))

    def wait_for_change(self, part, first, what):
        """Waits until the part shows something other than `first` (a signature); returns the time it was seen."""
        wait_for(lambda: self.signature(part) != first, what=what)
        return time.monotonic()

    def open_video(self, path):
        """Opens the video through the file dialog, by keys, and waits until its picture shows."""
        focus(self.window)
        key("alt+o")
        dialog = self.dialog("the file dialog")
        type_text(path)
        key("Return")
        wait_gone(dialog, "the file dialog")
        # testsrc's bars and gradient make many colours; an empty panel has few.
        wait_for(lambda: self.video_colours() > 50, what="the video's picture in the panel")

    def wait_for_playback(self):
        """Waits until the picture in the panel has moved on twice (one change may be a seek's frame);
        returns the time playback was seen."""
        first = self.signature(self.PANEL)
        second = self.signature(self.PANEL)
        if second == first:
            self.wait_for_change(self.PANEL, first, "the video to move")
            second = self.signature(self.PANEL)
        return self.wait_for_change(self.PANEL, second, "the video to play on")

    def dialog(self, what="a message box"):
        """Waits for a window of the app other than its main window (a dialog, a message box) to take the focus."""
        def other():
            mine = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), check=False).stdout.split()
            return next((w for w in mine if w != self.window), None)
        found = wait_for(other, what=what)
        wait_for_focus(found, what)
        return found

    def close(self):
        stop(self.process)
        self.log.close()


class LoggingProgram:
    """A helper program that writes what it received to a log, a line at a time."""

    def __init__(self, command, log):
        self.log = log
        self.process = subprocess.Popen(command)

    def lines(self):
        with open(self.log, encoding="utf-8") as f:
            return f.read().splitlines()

    def close(self):
        self.process.terminate()
        self.process.wait(10)


class Probe(LoggingProgram):
    """A plain Qt line edit that logs its text at each Return."""

    def __init__(self, binary, workdir):
        log = os.path.join(workdir, "probe.log")
        super().__init__([binary, log, "--text"], log)
        self.window = find_window("KeyProbe")

    def enter(self, keys):
        """Focuses the probe, sends the keys and Return; returns the line it logged."""
        focus(self.window)
        before = len(self.lines())
        keys()
        key("Return")
        wait_for(lambda: len(self.lines()) > before, what="the probe's line")
        return self.lines()[before]
