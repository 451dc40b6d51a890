"""The timeline strip with the real player: two cues committed by keys show as two shaded ranges whose
widths and the gap between them match the times in the written file, on the strip's scale (its width
spans 20 s)."""

import os
import subprocess
import sys
import tempfile
import time

import cuewright_e2e as e2e

STRIP = (32, 450, 355, 26)  # in the window
SECONDS_ACROSS = 20
CUE_SHADE = (0x4A, 0x6F, 0x9C)
LINES = {(0xFF, 0xD7, 0x00), (0x33, 0xDD, 0x33), (0xEE, 0x33, 0x33)}  # the playhead, the start and end marks
HOLD = 1.2  # seconds between F9 and F10, as a user would wait


def strip_pixels(app):
    """The strip as rows of (r, g, b), from one screenshot."""
    x, y, width, height = app.on_screen(STRIP)
    shot = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    ppm = subprocess.run(["convert", "png:-", "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
                          "ppm:-"], input=shot, check=True, capture_output=True).stdout
    magic, size, maxval, data = ppm.split(b"\n", 3)
    w, h = map(int, size.split())
    return [[tuple(data[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def shaded_runs(rows):
    """Runs of columns holding the cue shade, as (first, last); a column crossed by a full-height line (a mark,
    the playhead) takes the side of its neighbours."""
    width = len(rows[0])
    shaded = [any(row[c] == CUE_SHADE for row in rows) for c in range(width)]
    crossed = [len({row[c] for row in rows}) == 1 and rows[0][c] in LINES for c in range(width)]
    for c in range(1, width - 1):
        if crossed[c] and shaded[c - 1] and shaded[c + 1]:
            shaded[c] = True
    runs, start = [], None
    for c, s in enumerate(shaded + [False]):
        if s and start is None:
            start = c
        elif not s and start is not None:
            runs.append((start, c - 1))
            start = None
    return runs


def commit(text, work):
    e2e.key("F9")
    time.sleep(HOLD)  # the user's pace, not a wait for the app: the checks rest on the written times
    e2e.key("F10")
    e2e.type_text(text)
    e2e.key("Return")
    e2e.wait_for_file(os.path.join(work, "NoFormattalk.srt"), text.encode() + b"\r\n\r\n")


def main(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-e2e-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    app = e2e.App(app_binary, work)
    try:
        app.open_video(video)
        commit("one", work)
        time.sleep(HOLD)  # a pause between the cues, so that the ranges stand apart
        commit("two", work)
        _, cues = e2e.read_srt(os.path.join(work, "NoFormattalk.srt"))
        assert len(cues) == 2, cues
        rows = strip_pixels(app)
    finally:
        app.close()

    pixels_per_second = STRIP[2] / SECONDS_ACROSS
    runs = shaded_runs(rows)
    seconds = [(c.start.total_seconds(), c.end.total_seconds()) for c in cues]
    assert len(runs) == 2, (runs, seconds)
    # A range covers the columns from its start's to the one before its end's: one column either way.
    for (first, last), (start, end) in zip(runs, seconds):
        assert abs((last + 1 - first) - (end - start) * pixels_per_second) <= 1.5, (runs, seconds)
    gap = runs[1][0] - (runs[0][1] + 1)
    assert abs(gap - (seconds[1][0] - seconds[0][1]) * pixels_per_second) <= 1.5, (runs, seconds)
    print("timeline: ok", runs, seconds)


if __name__ == "__main__":
    main(sys.argv[1])
