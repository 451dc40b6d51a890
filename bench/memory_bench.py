"""Resident memory of the built app over a long capture session, through its window and keys.

Under an Xvfb of its own: opens a long clip, then makes cues as a practised hand does (F9, a
moment, F10, the text, Enter) and reads VmRSS after the same settling at cue 200 and at the last
cue. Checks that every cue reached the plain file. Prints one JSON object (megabytes).
The growth is also given by where it lies: the main heap, the other threads' malloc arenas, the rest
(see cuewright_e2e.resident_parts_mb)."""

import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import cuewright_e2e as e2e  # noqa: E402

EARLY, CUES = 200, 2000


def on_disk(path, n):
    return os.path.exists(path) and f"\r\ncue {n}\r\n".encode() in open(path, "rb").read()


def main(app_binary, cues=CUES):
    work = tempfile.mkdtemp(prefix="cuewright-memory-")
    video = os.path.join(work, "film.mp4")
    # Each cue takes about three frames of the video.
    e2e.make_clip(video, seconds=cues * 3 // 25 + 60)
    plain = os.path.join(work, "NoFormatfilm.srt")
    app = e2e.App(app_binary, work)
    result = {}
    try:
        app.open_video(video)
        e2e.focus(app.window)
        began = time.monotonic()
        for n in range(1, cues + 1):
            # The loop passes the end mark before Enter, so the next cue starts where this one ended.
            e2e.run("xdotool", "key", "F9", "sleep", "0.04", "key", "F10", "type", "--delay", "1", f"cue {n}")
            e2e.run("xdotool", "sleep", "0.04", "key", "Return")
            if n in (EARLY, cues):
                e2e.wait_for(lambda: on_disk(plain, n), timeout=30, what=f"cue {n} on disk")
                time.sleep(2.0)  # the last preview and saves done
                when = "early" if n == EARLY else "end"
                result[f"rss_at_{when}"] = e2e.rss_mb(app.process.pid)
                result[f"parts_at_{when}"] = e2e.resident_parts_mb(app.process.pid)
        result["seconds"] = time.monotonic() - began
    finally:
        app.close()
    early, end = result["parts_at_early"], result["parts_at_end"]
    print(json.dumps({"session_rss_cue200_mb": result["rss_at_early"], "session_rss_last_mb": result["rss_at_end"],
                      "session_rss_growth_mb": result["rss_at_end"] - result["rss_at_early"],
                      **{f"session_{name}_growth_mb": end[name] - early[name] for name in early},
                      "session_rss_cues": cues, "session_rss_seconds": result["seconds"]}))


if __name__ == "__main__":
    main(sys.argv[1], *map(int, sys.argv[2:]))
