"""A moment in which the program answers no input: the keys pressed meanwhile arrive in one
burst and must take effect in the order they were pressed. Stopped with SIGSTOP while the
user presses Enter, F9, F10, types and presses Enter again; the first cue is saved whole,
nothing typed runs into another cue, and capture goes on normally afterwards."""

import os
import signal
import sys
import tempfile
import time

import cuewright_e2e as e2e


def cue_texts(path):
    try:
        _, cues = e2e.read_srt(path)
    except FileNotFoundError:
        return None
    return [c.content for c in cues]


def main(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-stall-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    app = e2e.App(app_binary, work)
    plain = os.path.join(work, "NoFormattalk.srt")
    try:
        app.open_video(video)
        e2e.focus(app.window)
        e2e.key("F9")
        time.sleep(1.5)  # the user listens to the cue
        e2e.key("F10")
        e2e.type_text("cue one")

        app.process.send_signal(signal.SIGSTOP)
        try:
            e2e.key("Return", "F9", "F10")
            e2e.type_text("cue two")
            e2e.key("Return")
            time.sleep(0.5)  # the stall the user sits through
        finally:
            app.process.send_signal(signal.SIGCONT)

        e2e.wait_for(lambda: cue_texts(plain) == ["cue one"], what="the first cue in the plain file")
        # F9 and F10 came in the same instant as the stall ended: a cue of no length is not
        # written, and its text waits in the box for marks taken anew.
        e2e.key("F9")
        time.sleep(1.0)
        e2e.key("F10", "Return")
        e2e.wait_for(lambda: cue_texts(plain) == ["cue one", "cue two"], what="the second cue in the plain file")

        _, plain_cues = e2e.read_srt(plain)
        _, formatted_cues = e2e.read_srt(os.path.join(work, "talk.srt"))
        assert [c.content for c in formatted_cues] == [
            "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>cue one</b>",
            "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>cue two</b>"], formatted_cues
        first, second = plain_cues
        assert [(c.start, c.end) for c in plain_cues] == [(c.start, c.end) for c in formatted_cues]
        assert first.start < first.end <= second.start < second.end, plain_cues
        print(f"stall ok: {first.start}-{first.end}, {second.start}-{second.end}")
    finally:
        app.close()


if __name__ == "__main__":
    main(sys.argv[1])
