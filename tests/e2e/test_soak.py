"""A long session: 2,000 cues captured through the real app with keys only. Both files
must hold every cue exactly, and resident memory must not creep up."""

import os
import sys
import tempfile
import time

import cuewright_e2e as e2e

CUES = int(os.environ.get("CUEWRIGHT_SOAK_CUES", "2000"))
# Memory is first read once this many cues are in: by then the player, the fonts and the
# allocator's pools have reached their working size, so what grows after is the session's own.
WARM_UP = min(200, CUES // 10)
# What a session holds grows with its cues: about 3 KB of live memory a cue (the cue list's text
# view 1.6 KB, the two documents and their file texts 1 KB, the preview's index 0.4 KB), and the
# allocator keeps up to as much again in freed pieces, so resident memory grows by 5 to 7 KB a cue
# over 1,800 cues on a busy machine. The leak this check was made for cost 11 KB a cue on top.
ALLOWED_KB_PER_CUE = 8
HOLD = 0.25
MARK_TRIES = 5
DEFAULT_PREFIX = "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:")) / 1024


def cue_on_disk(path, n, wait=5.0):
    """Whether the plain file holds cue n's number and text, waiting a while for its save."""
    block = f"{n}\r\n".encode()
    text = f"\r\ncue {n}\r\n".encode()
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        try:
            with open(path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            data = b""
        if text in data and (data.startswith(block) or b"\r\n\r\n" + block in data):
            return True
        time.sleep(0.01)
    return False


def main(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-soak-")
    video = os.path.join(work, "film.mp4")
    e2e.make_clip(video, seconds=1200)
    app = e2e.App(app_binary, work)
    try:
        app.open_video(video)
        e2e.focus(app.window)
        plain_path = os.path.join(work, "NoFormatfilm.srt")
        memory_at_warm_up = None
        remarked = 0
        for n in range(1, CUES + 1):
            # Mark, mark, type, commit, as fast as a practised hand ("type" takes the rest of its command line).
            e2e.run("xdotool", "key", "F9", "sleep", str(HOLD), "key", "F10", "type", "--delay", "1", f"cue {n}")
            e2e.run("xdotool", "key", "Return")
            # Where the video stood still between the two marks (a seek settling, a starved machine) the
            # cue has no length: it is not written, its text waits in the box, and the user marks it again.
            tries = 0
            while not cue_on_disk(plain_path, n):
                tries += 1
                assert tries <= MARK_TRIES, f"cue {n} not on disk after {MARK_TRIES} markings"
                e2e.run("xdotool", "key", "F9", "sleep", str(HOLD), "key", "F10", "Return")
            remarked += tries
            if n == WARM_UP:
                memory_at_warm_up = rss_mb(app.process.pid)
        memory_at_end = rss_mb(app.process.pid)
        growth = memory_at_end - memory_at_warm_up
        allowed = (CUES - WARM_UP) * ALLOWED_KB_PER_CUE / 1024
        print(f"resident memory {memory_at_warm_up:.1f} MB at cue {WARM_UP}, {memory_at_end:.1f} MB at cue {CUES} "
              f"(growth {growth:.1f} MB, allowed {allowed:.1f} MB); {remarked} cues marked again", flush=True)

        plain, plain_cues = e2e.read_srt(plain_path)
        formatted, formatted_cues = e2e.read_srt(os.path.join(work, "film.srt"))
        assert len(plain_cues) == CUES, f"{len(plain_cues)} cues in the plain file"
        assert len(formatted_cues) == CUES, f"{len(formatted_cues)} cues in the formatted file"
        for n, (p, f) in enumerate(zip(plain_cues, formatted_cues), start=1):
            assert p.index == n and f.index == n, (n, p.index, f.index)
            assert p.content == f"cue {n}", (n, p.content)
            assert f.content == f"{DEFAULT_PREFIX}cue {n}</b>", (n, f.content)
            assert (p.start, p.end) == (f.start, f.end), n
        assert plain.endswith(b"\r\n\r\n") and formatted.endswith(b"\r\n\r\n")
        assert growth < allowed, f"memory grew by {growth:.1f} MB from cue {WARM_UP} to cue {CUES}"
        print(f"soak ok: {CUES} cues")
    finally:
        app.close()


if __name__ == "__main__":
    main(sys.argv[1])
