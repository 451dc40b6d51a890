"""One running program per user, under a window manager as on a desktop: a second start brings the
running window to the front and ends, a video it names opens there, a lock left by a killed run does not
stop the next start, and a hot key that another program holds is told in a message box at start.

Usage: test_instance.py PROGRAM KEYPROBE KEYHOLDER second_start|hand_over|after_kill|held_key
Runs on a display of its own (scripts/own-display.sh), where it starts the window manager."""

import os
import signal
import subprocess
import sys
import tempfile

import cuewright_e2e as e2e


def active_window():
    return e2e.run("xdotool", "getactivewindow", check=False).stdout.strip()


def activate(window):
    e2e.run("xdotool", "windowactivate", "--sync", window)
    e2e.wait_for(lambda: active_window() == window, what=f"window {window} to be active")


def start(program, work, name):
    """The program as the user starts it: same settings and runtime folders for every start in the case;
    its output goes to NAME.log."""
    env = e2e.app_env(work)
    log = open(os.path.join(work, f"{name}.log"), "wb")
    return subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)


def app_windows(process):
    return e2e.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid), check=False).stdout.split()


def stop(*processes):
    for process in processes:
        e2e.stop(process)


def second_start(program, probe, work):
    first = start(program, work, "first")
    other = subprocess.Popen([probe, os.path.join(work, "probe.log")])
    try:
        window = e2e.find_window("Subwright")
        activate(e2e.find_window("KeyProbe"))
        second = start(program, work, "second")
        assert second.wait(e2e.DEADLINE) == 0, second.returncode
        e2e.wait_for(lambda: active_window() == window, what="the running window to come to the front")
        assert first.poll() is None, "the running program ended"
        visible = e2e.run("xdotool", "search", "--onlyvisible", "--name", "^Subwright$").stdout.split()
        assert visible == [window], visible
    finally:
        stop(first, other)


def hand_over(program, probe, work):
    """A later start's video opens in the running window as the first does, named by an absolute path or a
    relative one: the continue question is asked beside an existing subtitle file."""
    first = start(program, work, "first")
    try:
        window = e2e.find_window("Subwright")
        clip = os.path.join(work, "one.mp4")
        e2e.make_clip(clip, seconds=3)
        second = subprocess.Popen([program, clip], env=e2e.app_env(work), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        assert second.wait(e2e.DEADLINE) == 0, second.returncode
        log = os.path.join(work, "state", "Cuewright", "cuewright.log")
        e2e.wait_for_file(log, f"opened {clip} ".encode(), what="the handed-over video to open")
        other = os.path.join(work, "two.mp4")
        e2e.make_clip(other, seconds=3)
        kept = b"1\r\n00:00:01,000 --> 00:00:02,000\r\nold\r\n\r\n"
        with open(os.path.join(work, "two.srt"), "wb") as f:
            f.write(kept)
        third = subprocess.Popen([program, os.path.relpath(other, work)], cwd=work, env=e2e.app_env(work),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert third.wait(e2e.DEADLINE) == 0, third.returncode
        box = e2e.wait_for(lambda: next((w for w in app_windows(first) if w != window), None),
                           what="the continue question for the handed-over video")
        e2e.focus(box)
        e2e.key("Return")  # Yes: go on with its file
        e2e.wait_gone(box, "the continue question")
        e2e.wait_for_file(log, f"opened {other} ".encode(), what="the second handed-over video to open")
        with open(os.path.join(work, "two.srt"), "rb") as f:
            assert f.read() == kept
        assert first.poll() is None, "the running program ended"
    finally:
        stop(first)


def after_kill(program, probe, work):
    crashed = start(program, work, "crashed")
    e2e.find_window("Subwright")
    crashed.send_signal(signal.SIGKILL)
    crashed.wait()
    assert os.path.exists(os.path.join(e2e.runtime_dir(work), "cuewright.lock")), "the killed run left no lock"
    e2e.wait_for(lambda: not e2e.run("xdotool", "search", "--onlyvisible", "--name", "^Subwright$",
                                     check=False).stdout.split(), what="the killed window to go")
    fresh = start(program, work, "fresh")
    try:
        window = e2e.find_window("Subwright")
        assert fresh.poll() is None, "the new start ended"
        assert app_windows(fresh) == [window], app_windows(fresh)
        # and it is the running one now: a later start hands over to it
        again = start(program, work, "again")
        assert again.wait(e2e.DEADLINE) == 0, again.returncode
        assert fresh.poll() is None, "the new start ended"
    finally:
        stop(fresh)


def held_key(program, holder, work):
    holding = subprocess.Popen([holder], stdout=subprocess.PIPE, text=True)
    assert holding.stdout.readline() == "holding\n", "the helper could not grab F9"
    app = start(program, work, "app")
    try:
        window = e2e.find_window("Subwright")
        box = e2e.wait_for(lambda: next((w for w in app_windows(app) if w != window), None), what="the message box")
        e2e.wait_for(lambda: active_window() == box, what="the message box to take the focus")
        assert e2e.run("xdotool", "getwindowname", box).stdout.strip() == "Subwright"
        e2e.key("Return")
        e2e.wait_gone(box, "the message box")
        assert app.poll() is None
    finally:
        stop(app, holding)
    with open(os.path.join(work, "app.log"), "rb") as log:
        lines = [line for line in log.read().decode().splitlines() if "held by another program" in line]
    assert lines == ["cuewright.hotkeys: Hot key F9 is held by another program; use its button instead."], lines


def main(program, probe, holder, case):
    work = tempfile.mkdtemp(prefix="cuewright-instance-")
    wm = e2e.start_openbox()
    try:
        if case == "held_key":
            held_key(program, holder, work)
        else:
            {"second_start": second_start, "hand_over": hand_over, "after_kill": after_kill}[case](program, probe, work)
    finally:
        stop(wm)
    print(f"{case}: ok")


if __name__ == "__main__":
    main(*sys.argv[1:5])
