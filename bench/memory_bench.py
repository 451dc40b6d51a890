"""Resident memory of the built app over a long capture session, through its window and keys.

Under an Xvfb of its own: opens a long clip, then makes cues as a practised hand does (F9, a
moment, F10, the text, Enter) and reads VmRSS after the same settling at cue 200 and at the last
cue. Checks that every cue reached the plain file. The video plays all the while, so the same run
then starts the app afresh on the same clip and only plays it (F9, no cues), reading VmRSS at the
same times after playback began: what the player grows by with play time alone, beside what the
cues add. Prints one JSON object (megabytes).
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
SETTLE = 2.0  # the last preview and saves done before a reading


def on_disk(path, n):
    return os.path.exists(path) and f"\r\ncue {n}\r\n".encode() in open(path, "rb").read()


def reading(pid, began):
    return {"rss": e2e.rss_mb(pid), "parts": e2e.resident_parts_mb(pid), "at": time.monotonic() - began}


def cue_session(app_binary, work, video, cues):
    """Readings at cue EARLY and at the last cue, each with its time since playback began."""
    plain = os.path.join(work, "NoFormatfilm.srt")
    app = e2e.App(app_binary, work)
    readings = []
    try:
        app.open_video(video)
        e2e.focus(app.window)
        began = time.monotonic()  # the first F9 starts playback
        for n in range(1, cues + 1):
            # The loop passes the end mark before Enter, so the next cue starts where this one ended.
            e2e.run("xdotool", "key", "F9", "sleep", "0.04", "key", "F10", "type", "--delay", "1", f"cue {n}")
            e2e.run("xdotool", "sleep", "0.04", "key", "Return")
            if n in (EARLY, cues):
                e2e.wait_for(lambda: on_disk(plain, n), timeout=30, what=f"cue {n} on disk")
                time.sleep(SETTLE)
                readings.append(reading(app.process.pid, began))
    finally:
        app.close()
    return readings


def playing_only(app_binary, work, video, times):
    """Readings of the app playing the clip with no cue made, at the given times since playback began."""
    app = e2e.App(app_binary, work)
    readings = []
    try:
        app.open_video(video)
        e2e.focus(app.window)
        e2e.key("F9")
        began = time.monotonic()
        for at in times:
            time.sleep(max(0.0, at - (time.monotonic() - began)))
            readings.append(reading(app.process.pid, began))
        app.wait_for_playback()  # still playing at the end, not stopped at the clip's end
    finally:
        app.close()
    return readings


def growth(readings):
    early, end = readings
    return end["rss"] - early["rss"], {name: end["parts"][name] - early["parts"][name] for name in early["parts"]}


def main(app_binary, cues=CUES):
    root = tempfile.mkdtemp(prefix="cuewright-memory-")
    # Each run in a folder of its own: the subtitle files are written beside the video.
    work = {name: os.path.join(root, name) for name in ("cues", "playing")}
    for folder in work.values():
        os.mkdir(folder)
    video = {name: os.path.join(folder, "film.mp4") for name, folder in work.items()}
    # Each cue takes about three frames of the video; playing alone for as long as the cues took runs further.
    e2e.make_clip(video["cues"], seconds=cues * 3 // 25 * 2 + 120)
    os.link(video["cues"], video["playing"])
    began = time.monotonic()
    session = cue_session(app_binary, work["cues"], video["cues"], cues)
    seconds = time.monotonic() - began
    baseline = playing_only(app_binary, work["playing"], video["playing"], [r["at"] for r in session])
    rss, parts = growth(session)
    played_rss, played_parts = growth(baseline)
    print(json.dumps({"session_rss_cue200_mb": session[0]["rss"], "session_rss_last_mb": session[1]["rss"],
                      "session_rss_growth_mb": rss,
                      **{f"session_{name}_growth_mb": value for name, value in parts.items()},
                      "session_rss_cues": cues, "session_rss_seconds": seconds,
                      "session_played_from_s": session[0]["at"], "session_played_to_s": session[1]["at"],
                      "playing_rss_growth_mb": played_rss,
                      **{f"playing_{name}_growth_mb": value for name, value in played_parts.items()}}))


if __name__ == "__main__":
    main(sys.argv[1], *map(int, sys.argv[2:]))
