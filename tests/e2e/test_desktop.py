"""The built program as a desktop user meets it: its command line, its window (the window
manager's hints, the title row drawn without overlaps, Qt's own texts in Chinese) and a video
named on the command line opening as one chosen in the file dialog does.

Usage: test_desktop.py PROGRAM command_line|refused_in_a_box|pipe|window|open_argument"""

import os
import subprocess
import sys
import tempfile

import cuewright_e2e as e2e


def run(*args, **kw):
    return subprocess.run(list(args), capture_output=True, text=True, **kw)


def start(program, work, *args):
    env = e2e.app_env(work)
    log = open(os.path.join(work, "app.log"), "wb")
    return subprocess.Popen([program, *args], env=env, stdout=log, stderr=subprocess.STDOUT)


def on_terminal(program, *args):
    """Runs the program with its standard error on a terminal (a pseudo-terminal), as from a shell; returns
    its exit code and what it wrote there."""
    ours, theirs = os.openpty()
    try:
        done = subprocess.run([program, *args], stdout=subprocess.DEVNULL, stderr=theirs, timeout=30)
    finally:
        os.close(theirs)
    said = b""
    while True:
        try:
            chunk = os.read(ours, 4096)
        except OSError:  # the terminal's other end is closed: all is read
            break
        if not chunk:
            break
        said += chunk
    os.close(ours)
    return done.returncode, said.decode()


def refusals(work):
    """Command lines refused before a window opens, each with what the refusal names and says."""
    missing = os.path.join(work, "missing.mp4")
    folder = os.path.join(work, "clips.mp4")
    os.makedirs(folder, exist_ok=True)
    cases = [([missing], missing, "找不到视频文件"), (["a.mp4", "b.mp4"], "b.mp4", "只能打开一个视频文件"),
             (["--no-such-option"], "no-such-option", ""), ([folder], folder, "这是文件夹，不是视频文件")]
    if os.geteuid() != 0:  # file modes do not stop root
        unreadable = os.path.join(work, "locked.mp4")
        e2e.make_clip(unreadable, seconds=1)
        os.chmod(unreadable, 0)
        cases.append(([unreadable], unreadable, "没有读取视频文件的权限"))
    return cases


def command_line(program, work):
    """--help and --version answer on the terminal without a display; a wrong command line is refused there."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    version = run(program, "--version", env=env, timeout=30)
    assert version.returncode == 0 and version.stdout == "Cuewright 6.0\n", version
    usage = run(program, "--help", env=env, timeout=30)
    assert usage.returncode == 0, usage
    for text in ("--help", "--version", "FILE"):
        assert text in usage.stdout, usage.stdout
    # On a terminal, the refusal is said there alone: no window, no box waits for an answer.
    for args, named, says in refusals(work):
        code, said = on_terminal(program, *args)
        assert code == 2 and named in said and says in said, (args, code, said)


def refused_in_a_box(program, work):
    """Started where standard error is no terminal (the desktop's menu), a refusal is shown in a box as well;
    the program ends once it is answered."""
    for args, named, says in refusals(work):
        errors = os.path.join(work, "stderr.txt")
        with open(errors, "wb") as f:
            process = subprocess.Popen([program, *args], env=e2e.app_env(work), stdout=subprocess.DEVNULL,
                                       stderr=f)
        try:
            box = e2e.wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.split(),
                               what=f"the box refusing {args}")[0]
            assert run("xdotool", "getwindowname", box).stdout.strip() == "Subwright"
            assert process.poll() is None, "ended before the box was answered"
            e2e.focus(box)
            e2e.key("Return")
            assert process.wait(e2e.DEADLINE) == 2, process.returncode
        finally:
            e2e.stop(process)
        with open(errors, encoding="utf-8") as f:
            said = f.read()
        assert named in said and says in said, (args, said)


def pipe(program, work):
    """A pipe named on the command line that no one writes to is given up on after the player's wait, said
    in the log, and the open button then opens another video."""
    fifo = os.path.join(work, "never.mp4")
    os.mkfifo(fifo)
    clip = os.path.join(work, "clip.mp4")
    e2e.make_clip(clip, seconds=3)
    app = e2e.App(program, work, fifo)
    try:
        log = os.path.join(work, "state", "Cuewright", "cuewright.log")
        e2e.wait_for_file(log, f"cannot play {fifo} : 10 秒仍未打开，已放弃".encode(), what="the open given up on")
        app.open_video(clip)
        assert app.process.poll() is None
    finally:
        app.close()


def geometry(window):
    """The window's place and size on the screen: X, Y, WIDTH, HEIGHT."""
    out = run("xdotool", "getwindowgeometry", "--shell", window).stdout
    return dict(line.split("=", 1) for line in out.split())


def screenshot_gray(x, y, width, height):
    """A rectangle of the screen as rows of grey levels (0 black .. 255 white)."""
    shot = os.path.join(tempfile.mkdtemp(), "shot.png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    pgm = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-colorspace",
                          "gray", "-depth", "8", "pgm:-"], check=True, capture_output=True).stdout
    header = pgm.split(b"\n", 3)
    w, h = map(int, header[1].split())
    data = header[3]
    return [data[r * w:(r + 1) * w] for r in range(h)]


def ink_columns(rows, top, bottom, dark=128):
    return {c for r in range(top, bottom) for c, v in enumerate(rows[r]) if v < dark}


def window(program, work):
    """No maximize box, a sizeable border, the program's icon; the logo, tagline and version each in their own room;
    the file dialog in Chinese."""
    app = start(program, work)
    try:
        win = e2e.find_window("Subwright")
        hints = run("xprop", "-id", win, "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS").stdout
        motif = [int(v, 16) for v in hints.split("=", 1)[1].split("\n")[0].split(",")]
        functions, decorations = motif[1], motif[2]
        # Motif bits: functions resize 2, move 4, minimize 8, maximize 16, close 32;
        # decorations border 2, resize handles 4, title 8, menu 16, minimize 32, maximize 64.
        assert functions & (2 | 8 | 32) == 2 | 8 | 32 and not functions & 16, hints
        assert decorations & (2 | 4 | 32) == 2 | 4 | 32 and not decorations & 64, hints
        assert "maximum size" not in hints, hints
        # The window carries its icon for window managers and task bars that show the window's
        # own: _NET_WM_ICON holds a width, a height and that many pixels, at least one size.
        icon = run("xprop", "-id", win, "-notype", "32c", "_NET_WM_ICON").stdout
        assert "=" in icon, icon
        values = [int(v) for v in icon.split("=", 1)[1].split(",")]
        assert len(values) > 2 and values[0] >= 16 and len(values) >= 2 + values[0] * values[1], values[:2]
        assert any(values[2:2 + values[0] * values[1]]), "the icon is blank"

        place = geometry(win)
        x, y = int(place["X"]), int(place["Y"])
        rows = screenshot_gray(x, y, 419, 40)  # the title row, up to the position caption at 419
        # Above the tagline's top (16) and the version's (15) only the logo draws: its ink ends
        # before the tagline's place at 106.
        logo = ink_columns(rows, 6, 15)
        assert logo and min(logo) >= 30 and max(logo) < 106, sorted(logo)
        row = ink_columns(rows, 6, 40)
        tagline = {c for c in row if 106 <= c < 207}
        version = {c for c in row if 207 <= c < 419}
        assert tagline and version, sorted(row)
        # Nothing crosses the boundaries between the three labels.
        assert 105 not in row and 206 not in row, sorted(row)

        e2e.focus(win)
        e2e.key("alt+o")
        dialog = e2e.find_window("打开")  # Qt's "Open", in the program's language
        e2e.focus(dialog)
        e2e.key("Escape")
        e2e.wait_for(lambda: not run("xdotool", "search", "--onlyvisible", "--name", "^打开$").stdout,
                     what="the file dialog to close")
    finally:
        e2e.stop(app)


def open_argument(program, work):
    """`cuewright VIDEO` beside an existing subtitle file asks the continue question; No keeps the
    old file as a backup, and the video plays in its panel."""
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video, seconds=5)
    formatted = os.path.join(work, "talk.srt")
    original = b"1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
    with open(formatted, "wb") as f:
        f.write(original)
    app = start(program, work, os.path.relpath(video))
    try:
        def question():
            out = run("xdotool", "search", "--onlyvisible", "--name", "^Subwright$").stdout.split()
            return out if len(out) == 2 else None
        windows = e2e.wait_for(question, what="the continue question over the main window")
        # Both carry the caption; the main window is the one of the designed width.
        main_window = next(w for w in windows if geometry(w)["WIDTH"] == "728")
        box = next(w for w in windows if w != main_window)
        e2e.focus(box)
        e2e.key("Tab", "space")  # No, from Yes (Escape decides nothing here): start afresh
        e2e.wait_for(lambda: not os.path.exists(formatted), what="the old subtitle file to be set aside")
        with open(formatted + ".bak", "rb") as f:
            assert f.read() == original
        # The player has the video: testsrc's bars and gradient make many colours in the panel.
        place = geometry(main_window)
        x, y = int(place["X"]), int(place["Y"])
        e2e.wait_for(lambda: e2e.colours_in(x + 52, y + 127, 300, 260) > 50, what="the video in its panel")
    finally:
        e2e.stop(app)


if __name__ == "__main__":
    program, case = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="cuewright-desktop-")
    os.chdir(work)
    {"command_line": command_line, "refused_in_a_box": refused_in_a_box, "pipe": pipe, "window": window,
     "open_argument": open_argument}[case](program, work)
    print(f"desktop {case} ok")
