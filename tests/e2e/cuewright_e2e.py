"""Drives the built Cuewright under X as a user would: keys only, real player, real files.

Shared by the end-to-end tests: starts the app with its own settings folder, finds its
window, sends keys with xdotool, reads screenshots with ImageMagick, and parses SRT
files with python3-srt (an independent reader)."""

import os
import subprocess
import tempfile
import time

import srt


def run(*args, check=True, **kw):
    return subprocess.run(list(args), check=check, capture_output=True, text=True, **kw)


def make_clip(path, seconds=30):
    run("ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
        f"testsrc=size=320x240:rate=25:duration={seconds}", "-f", "lavfi", "-i",
        f"sine=frequency=440:duration={seconds}", "-c:v", "libx264", "-g", "50", "-keyint_min", "50",
        "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path)


def wait_for(predicate, timeout=20.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def find_window(name, timeout=20.0, only_visible=True):
    def search():
        visible = ["--onlyvisible"] if only_visible else []
        out = run("xdotool", "search", *visible, "--name", f"^{name}$", check=False).stdout.split()
        return out[0] if out else None
    return wait_for(search, timeout, f"window {name}")


def focus(window):
    run("xdotool", "windowfocus", "--sync", window)


def key(*keys):
    run("xdotool", "key", "--clearmodifiers", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "15", text)


def window_origin(window):
    """The window's top-left corner on the screen."""
    out = run("xdotool", "getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def colours_in(x, y, width, height):
    """How many distinct colours a screenshot shows in this rectangle of the screen."""
    shot = os.path.join(tempfile.mkdtemp(), "shot.png")
    run("import", "-window", "root", shot)
    out = run("convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format", "%k", "info:").stdout
    return int(out.strip())


def read_srt(path):
    with open(path, "rb") as f:
        data = f.read()
    return data, list(srt.parse(data.decode("utf-8"), ignore_errors=False))


class App:
    """The built app, started with a settings folder of its own."""

    def __init__(self, binary, workdir):
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
        self.log = open(os.path.join(workdir, "app.log"), "wb")
        self.process = subprocess.Popen([binary], env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = find_window("Subwright")

    def open_video(self, path):
        focus(self.window)
        key("alt+o")
        time.sleep(1.0)  # the file dialog takes the focus as it opens
        type_text(path)
        key("Return")
        time.sleep(1.5)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log.close()
