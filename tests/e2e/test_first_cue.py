"""One cue end to end: open a video by keys, F9 while another program's window has the
focus, F10, type, Enter; both subtitle files byte for byte, the hot key never seen by
the other window, the video visible in its panel."""

import os
import subprocess
import sys
import tempfile
import time

import cuewright_e2e as e2e

DEFAULT_PREFIX = "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"


def main(app_binary, probe_binary):
    work = tempfile.mkdtemp(prefix="cuewright-e2e-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    probe_log = os.path.join(work, "probe.log")
    probe = subprocess.Popen([probe_binary, probe_log])
    app = e2e.App(app_binary, work)
    try:
        other = e2e.find_window("KeyProbe")
        app.open_video(video)

        e2e.focus(other)
        e2e.key("F9")
        pressed_f9 = time.monotonic()
        time.sleep(2.0)
        e2e.key("F10")
        pressed_f10 = time.monotonic()

        # The video shows in the panel (testsrc's bars and gradient make many colours).
        x, y = e2e.window_origin(app.window)
        colours = e2e.colours_in(x + 32 + 20, y + 107 + 20, 300, 260)
        assert colours > 50, f"the video panel shows only {colours} colours"

        e2e.focus(app.window)
        e2e.type_text("hello world")
        e2e.key("Return")
        plain_path = os.path.join(work, "NoFormattalk.srt")
        e2e.wait_for(lambda: os.path.exists(plain_path), what="the plain subtitle file")
        time.sleep(0.3)

        plain, plain_cues = e2e.read_srt(plain_path)
        formatted, formatted_cues = e2e.read_srt(os.path.join(work, "talk.srt"))
        assert len(plain_cues) == 1 and len(formatted_cues) == 1, (plain, formatted)
        end = plain_cues[0].end.total_seconds()
        held = pressed_f10 - pressed_f9
        # The end mark is the player's position at F10; playback began at F9.
        assert abs(end - held) < 0.12, f"end {end:.3f} s, keys held {held:.3f} s apart"
        end_code = plain.split(b"\r\n")[1][-12:]
        assert plain == b"1\r\n00:00:00,001 --> " + end_code + b"\r\nhello world\r\n\r\n", plain
        expected = b"1\r\n00:00:00,001 --> " + end_code + b"\r\n" + DEFAULT_PREFIX.encode() + b"hello world</b>\r\n\r\n"
        assert formatted == expected, formatted

        with open(probe_log) as f:
            seen = f.read().split()
        assert "F9" not in seen and "F10" not in seen, f"the other window received {seen}"
        print(f"first cue ok: end {end:.3f} s after {held:.3f} s, {colours} colours in the video panel")
    finally:
        app.close()
        probe.terminate()
        probe.wait(10)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
