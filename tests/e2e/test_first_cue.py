"""One cue end to end: open a video by keys, F9 while another program's window has the
focus, F10, type, Enter; both subtitle files byte for byte, the hot key never seen by
the other window, the video visible in its panel."""

import os
import re
import subprocess
import sys
import tempfile
import time

import cuewright_e2e as e2e

DEFAULT_PREFIX = "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"
HOLD = 1.5  # seconds between F9 and F10, as a user would wait


def main(app_binary, probe_binary):
    work = tempfile.mkdtemp(prefix="cuewright-e2e-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    probe_log = os.path.join(work, "probe.log")
    probe = subprocess.Popen([probe_binary, probe_log])
    app = e2e.App(app_binary, work)
    try:
        other = e2e.find_window("KeyProbe")
        app.open_video(video)  # waits for the video's picture in the panel
        colours = app.video_colours()

        e2e.focus(other)
        f9_before, _ = e2e.timed_key("F9")
        playing_seen = app.wait_for_playback()
        time.sleep(HOLD)  # the user's pace between the keys, not a wait for the app: the checks rest on time stamps
        f10_before, _ = e2e.timed_key("F10")

        e2e.focus(app.window)
        e2e.type_text("hello world")
        e2e.key("Return")
        plain_path = os.path.join(work, "NoFormattalk.srt")
        formatted_path = os.path.join(work, "talk.srt")
        e2e.wait_for_file(plain_path, b"hello world\r\n\r\n")
        e2e.wait_for_file(formatted_path, b"hello world</b>\r\n\r\n")
        written = time.monotonic()

        plain, plain_cues = e2e.read_srt(plain_path)
        formatted, formatted_cues = e2e.read_srt(formatted_path)
        assert len(plain_cues) == 1 and len(formatted_cues) == 1, (plain, formatted)
        end = plain_cues[0].end.total_seconds()
        # The end mark is the player's position at F10, playback having begun at F9 from 0. F9 was
        # handled after its press began, and F10 before the file was written; the picture moved
        # before it was seen, and F10 was handled after its press began. The position a read gives
        # may stand a frame behind the picture.
        latest = written - f9_before + e2e.FRAME_STEP
        earliest = f10_before - playing_seen - 2 * e2e.FRAME_STEP
        assert earliest <= end <= latest, f"end {end:.3f} s outside [{earliest:.3f}, {latest:.3f}] s"
        end_code = plain.split(b"\r\n")[1][-12:]
        assert plain == b"1\r\n00:00:00,001 --> " + end_code + b"\r\nhello world\r\n\r\n", plain
        expected = b"1\r\n00:00:00,001 --> " + end_code + b"\r\n" + DEFAULT_PREFIX.encode() + b"hello world</b>\r\n\r\n"
        assert formatted == expected, formatted

        with open(probe_log) as f:
            seen = f.read().split()
        assert "F9" not in seen and "F10" not in seen, f"the other window received {seen}"

        # The log a user can send says which program ran and what it opened.
        with open(os.path.join(work, "state", "Cuewright", "cuewright.log"), encoding="utf-8") as f:
            log = f.read()
        assert re.search(r" info cuewright\.app: Cuewright \d+\.\d+ started$", log, re.M), log
        assert re.search(r" info cuewright\.player: opened " + re.escape(video) + r" - duration \d+\.\d{3} s - video codec h264",
                         log, re.M), log
        print(f"first cue ok: end {end:.3f} s within [{earliest:.3f}, {latest:.3f}] s, "
              f"{colours} colours in the video panel")
    finally:
        app.close()
        probe.terminate()
        probe.wait(10)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
