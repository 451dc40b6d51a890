"""SIGTERM to the running app: with every change written it just ends; with the plain file behind after a
failed save (a folder stands where it is written), both documents are copied into a folder of their own
under $XDG_STATE_HOME/Cuewright first, and the output says where."""

import glob
import os
import signal
import sys
import tempfile
import time

import cuewright_e2e as e2e

HOLD = 1.0  # seconds between F9 and F10, as a user would wait


def capture_one(app, text):
    e2e.focus(app.window)
    e2e.key("F9")
    pressed = time.monotonic()
    e2e.wait_for(lambda: time.monotonic() >= pressed + HOLD, what="the cue's length")
    e2e.key("F10")
    e2e.type_text(text)
    e2e.key("Return")


def terminate(app):
    app.process.send_signal(signal.SIGTERM)
    app.process.wait(e2e.DEADLINE)
    app.log.close()
    with open(app.log.name, errors="replace") as f:
        return app.process.returncode, f.read()


def run(app_binary, work, fail):
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    state = os.path.join(work, "state")
    os.environ["XDG_STATE_HOME"] = state
    app = e2e.App(app_binary, work)
    try:
        app.open_video(video)
        if fail:
            os.mkdir(os.path.join(work, "NoFormattalk.srt"))
        capture_one(app, "kept cue")
        e2e.wait_for_file(os.path.join(work, "talk.srt"), b"kept cue</b>\r\n\r\n")
        if fail:
            app.dialog("the box saying the save failed")
        status, output = terminate(app)
    finally:
        e2e.stop(app.process)
    assert status == 0, (status, output)
    # The state folder also holds the log.
    copies = glob.glob(os.path.join(state, "Cuewright", "emergency-*"))
    if not fail:
        assert copies == [], copies
        return
    assert len(copies) == 1, copies
    plain, cues = e2e.read_srt(os.path.join(copies[0], "NoFormattalk.srt"))
    assert [c.content for c in cues] == ["kept cue"], plain
    formatted = e2e.read_srt(os.path.join(copies[0], "talk.srt"))[1]
    assert [c.content.endswith("kept cue</b>") for c in formatted] == [True], formatted
    assert copies[0] in output, output


def main(app_binary):
    for fail in (False, True):
        run(app_binary, tempfile.mkdtemp(prefix="cuewright-term-"), fail)


if __name__ == "__main__":
    main(*sys.argv[1:])
