"""Chinese text typed fast reaches the cue text box whole, with no video open and while a
video plays.

xdotool types a character that no key carries by binding it to a spare key code, pressing
that key and taking the binding back a few milliseconds later: a program that reads its
key events late finds the code bound to nothing (the character is lost) or to a later
character. On a busy machine any program can lose that race, so each run is judged against
a listener that reads the same key presses at the same moment and does nothing else: a run
the listener read whole must reach the box whole. A plain Qt line edit typed into between
the runs is reported beside it. The box's content is read back through the clipboard with
no video, and from the committed cues in the plain file (python3-srt) while playing."""

import os
import sys
import tempfile
import time

import cuewright_e2e as e2e

TEXT = "你好吗世界字幕" * 2
JUDGED = 4  # runs the listener read whole, per condition
MAX_RUNS = 15
RUNS = 6  # typed into the plain line edit, for the report
HOLD = 1.0  # seconds between F9 and F10, as a user would wait
INPUT_EDIT = (419 + 140, 135 + 14)  # the middle of the cue text box, relative to the window


def type_fast(text):
    e2e.run("xdotool", "type", "--delay", "30", text)


class Listener(e2e.LoggingProgram):
    """Reads the key presses sent to the app's window alongside it; a line per typed run."""

    def __init__(self, binary, workdir, window):
        log = os.path.join(workdir, "listener.log")
        super().__init__([binary, window, log], log)
        e2e.wait_for(lambda: os.path.exists(log), what="the listener")


def typed_into_probe(probe):
    return [probe.enter(lambda: type_fast(TEXT)) for _ in range(RUNS)]


def judged_runs(listener, one_run, what):
    """Runs one_run until JUDGED runs were read whole by the listener; returns (heard, arrived) per run."""
    runs = []
    while sum(heard == TEXT for heard, _ in runs) < JUDGED:
        assert len(runs) < MAX_RUNS, f"{what}: the listener read only these whole, the display loses keys here: {runs}"
        before = len(listener.lines())
        arrived = one_run(len(runs) + 1)
        e2e.wait_for(lambda: len(listener.lines()) > before, what="the listener's line")
        runs.append((listener.lines()[before], arrived))
    return runs


def typed_without_video(app, probe, listener):
    """Typed into the cue text box with no video open; its content pasted into the probe."""
    x, y = e2e.window_origin(app.window)

    def one_run(_):
        e2e.focus(app.window)
        e2e.run("xdotool", "mousemove", str(x + INPUT_EDIT[0]), str(y + INPUT_EDIT[1]), "click", "1")
        type_fast(TEXT)
        e2e.key("ctrl+a", "ctrl+c", "BackSpace")  # the box is left empty for the next run
        return probe.enter(lambda: e2e.key("ctrl+v"))
    return judged_runs(listener, one_run, "no video")


def typed_while_playing(app, work, video, listener):
    """One cue per run: F9, F10, the text, Enter; each cue read back from the plain file."""
    app.open_video(video)
    e2e.focus(app.window)
    plain_path = os.path.join(work, "NoFormat" + os.path.splitext(os.path.basename(video))[0] + ".srt")

    def one_run(n):
        e2e.key("F9")
        pressed = time.monotonic()
        e2e.wait_for(lambda: time.monotonic() >= pressed + HOLD, what="the cue's length")
        e2e.key("F10")
        type_fast(TEXT)
        e2e.key("Return")
        e2e.wait_for(lambda: os.path.exists(plain_path) and len(e2e.read_srt(plain_path)[1]) >= n,
                     what=f"cue {n} in the plain file")
        cues = e2e.read_srt(plain_path)[1]
        assert [c.index for c in cues] == list(range(1, n + 1)), [c.index for c in cues]
        return cues[-1].content
    return judged_runs(listener, one_run, "playing")


def report(what, runs):
    judged = [arrived for heard, arrived in runs if heard == TEXT]
    lost = [arrived for arrived in judged if arrived != TEXT]
    print(f"{what}: {len(lost)} of {len(judged)} runs the listener read whole arrived changed "
          f"({len(runs)} runs; the listener read {len(runs) - len(judged)} late)")
    return lost


def main(app_binary, probe_binary, listener_binary):
    work = tempfile.mkdtemp(prefix="cuewright-typing-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    probe = e2e.Probe(probe_binary, work)
    app = e2e.App(app_binary, work)
    listener = Listener(listener_binary, work, app.window)
    try:
        yardstick = [text for text in typed_into_probe(probe) if text != TEXT]
        idle = report("no video", typed_without_video(app, probe, listener))
        playing = report("playing", typed_while_playing(app, work, video, listener))
        yardstick += [text for text in typed_into_probe(probe) if text != TEXT]
        print(f"a plain Qt line edit: {len(yardstick)} of {2 * RUNS} runs arrived changed")
        assert not idle, f"typed with no video open, the box got {idle}"
        assert not playing, f"typed while playing, the cues got {playing}"
    finally:
        listener.close()
        app.close()
        probe.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
