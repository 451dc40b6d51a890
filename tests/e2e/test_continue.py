"""Continuing a subtitle file end to end: a video with a three-cue formatted file beside it,
opened by keys, Enter for Yes, F8, then a fourth cue captured; both files checked."""

import os
import sys
import tempfile
import time

import cuewright_e2e as e2e

PREFIX = "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"
CUES = [("00:00:01,000", "00:00:02,000", "one"), ("00:00:03,000", "00:00:04,000", "two"),
        ("00:00:05,000", "00:00:06,500", "three")]
HOLD = 1.0  # seconds between F9 and F10, as a user would wait


def block(n, start, end, text):
    return f"{n}\r\n{start} --> {end}\r\n{text}\r\n\r\n".encode()


def main(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-continue-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    formatted_path = os.path.join(work, "talk.srt")
    plain_path = os.path.join(work, "NoFormattalk.srt")
    original = b"".join(block(n, s, e, PREFIX + t + "</b>") for n, (s, e, t) in enumerate(CUES, 1))
    with open(formatted_path, "wb") as f:
        f.write(original)

    app = e2e.App(app_binary, work)
    try:
        app.open_video(video)
        box = app.dialog()
        e2e.key("Return")  # Yes: continue the file
        e2e.wait_gone(box, "the message box")
        # The file is loaded inside the answer's handler; the status line is not readable from here,
        # so the next step that shows is the playback it resumes.
        app.wait_for_playback()
        assert not os.path.exists(plain_path), "a file was written before the first change"
        with open(formatted_path, "rb") as f:
            assert f.read() == original, "the formatted file changed on opening"

        e2e.focus(app.window)
        buttons = app.signature(app.MARK_BUTTONS)
        e2e.key("F8")
        # F8 enables the mark buttons; once they show so, the player stands paused where the third cue ends.
        app.wait_for_change(app.MARK_BUTTONS, buttons, "the mark buttons to be enabled")
        f9_before, _ = e2e.timed_key("F9")
        playing_seen = app.wait_for_playback()
        time.sleep(HOLD)  # the user's pace between the keys, not a wait for the app
        f10_before, _ = e2e.timed_key("F10")
        e2e.type_text("four")
        e2e.key("Return")
        e2e.wait_for_file(plain_path, b"\r\nfour\r\n\r\n")
        e2e.wait_for_file(formatted_path, b"four</b>\r\n\r\n")
        written = time.monotonic()

        plain, plain_cues = e2e.read_srt(plain_path)
        formatted, formatted_cues = e2e.read_srt(formatted_path)
        assert [c.index for c in plain_cues] == [1, 2, 3, 4], plain
        assert [c.index for c in formatted_cues] == [1, 2, 3, 4], formatted
        fourth = plain_cues[3]
        start, end = fourth.start.total_seconds(), fourth.end.total_seconds()
        # F8 stands the player at the third cue's end; F9 marks the position there, which an exact seek
        # puts within a frame of it.
        assert abs(start - 6.5) <= e2e.FRAME_STEP, f"the fourth cue starts at {start}, not where the third ends"
        # As in the first-cue test: the time stamps around the presses bracket the cue's length.
        latest = written - f9_before + e2e.FRAME_STEP
        earliest = f10_before - playing_seen - 2 * e2e.FRAME_STEP
        assert earliest <= end - start <= latest, \
            f"the fourth cue lasts {end - start:.3f} s, outside [{earliest:.3f}, {latest:.3f}] s"
        times = plain.split(b"\r\n")[13]
        expected_plain = b"".join(block(n, s, e, t) for n, (s, e, t) in enumerate(CUES, 1))
        assert plain == expected_plain + b"4\r\n" + times + b"\r\nfour\r\n\r\n", plain
        assert formatted == original + b"4\r\n" + times + b"\r\n" + (PREFIX + "four</b>").encode() + b"\r\n\r\n", \
            formatted
        print(f"continue ok: cue 4 at {times.decode()}")
    finally:
        app.close()


if __name__ == "__main__":
    main(sys.argv[1])
