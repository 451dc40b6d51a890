"""Settings that cannot be written are told in the error box once the main window is up, over it: the box
never stands alone on the screen before the window.

Usage: test_unwritable_settings.py PROGRAM
Exits 77 (skipped) where this process may not mount (the settings folder is made read-only by a mount:
file modes do not stop root)."""

import os
import subprocess
import sys
import tempfile

import cuewright_e2e as e2e


def visible_windows(pid):
    """The app's visible windows and their widths."""
    ids = e2e.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False).stdout.split()
    windows = {}
    for window in ids:
        out = e2e.run("xdotool", "getwindowgeometry", "--shell", window, check=False).stdout
        fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        if "WIDTH" in fields:
            windows[window] = int(fields["WIDTH"])
    return windows


def main(program):
    if os.geteuid() != 0:
        print("skipped: mounting needs root")
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="cuewright-settings-")
    env = e2e.app_env(work)
    settings = os.path.join(env["XDG_CONFIG_HOME"], "Cuewright")
    os.makedirs(settings)
    log = open(os.path.join(work, "app.log"), "wb")
    # A read-only settings folder of the app's own, gone with it.
    app = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                            'mount -t tmpfs -o ro tmpfs "$0" && exec "$@"', settings, program],
                           env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        # The main window is 728 pixels wide; the box is narrower.
        seen = e2e.wait_for(lambda: visible_windows(app.pid) or None, what="a window of the app")
        assert 728 in seen.values(), f"the first window shown is not the main window: {seen}"
        windows = e2e.wait_for(lambda: (lambda w: w if len(w) == 2 else None)(visible_windows(app.pid)),
                               what="the error box over the window")
        assert sorted(windows.values())[-1] == 728 and sorted(windows.values())[0] < 728, windows
        assert app.poll() is None, app.returncode
    finally:
        e2e.stop(app)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
