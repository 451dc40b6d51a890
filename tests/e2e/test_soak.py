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
# The main heap holds what the GUI thread allocates: the documents, the preview's index of their cues and
# Qt's widgets. Over 1,800 cues it grew by 0.7 to 1.4 MB (runs pinned to two cores of a busy machine)
# before the documents' lines were made to their exact size and the index kept in arrays, the documents'
# own lines most of it; the bound is the target, 2 MB, and the leaks this check was made for cost 2.4 to
# 11 KB a cue. The other threads' arenas and the rest are printed beside it, not bounded: they are the
# player's (mpv's core thread, where the overlay's commands and the decoder's state share an arena, its
# decoding threads, the render thread's subtitle renderer) and Qt's X event reader's.
ALLOWED_HEAP_KB_PER_CUE = 2 * 1024 / 1800
HOLD = 0.25
MARK_TRIES = 5
DEFAULT_PREFIX = "{\\fn黑体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>"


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
        at_warm_up = None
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
                at_warm_up = e2e.rss_mb(app.process.pid), e2e.resident_parts_mb(app.process.pid)
        at_end = e2e.rss_mb(app.process.pid), e2e.resident_parts_mb(app.process.pid)
        growth = {part: at_end[1][part] - at_warm_up[1][part] for part in at_end[1]}
        allowed = (CUES - WARM_UP) * ALLOWED_HEAP_KB_PER_CUE / 1024
        print(f"resident memory {at_warm_up[0]:.1f} MB at cue {WARM_UP}, {at_end[0]:.1f} MB at cue {CUES}: "
              f"growth {at_end[0] - at_warm_up[0]:.2f} MB, of it main heap {growth['heap']:.2f} MB "
              f"(allowed {allowed:.2f} MB), other threads' arenas {growth['arenas']:.2f} MB, "
              f"rest {growth['rest']:.2f} MB; {remarked} cues marked again", flush=True)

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
        assert growth["heap"] <= allowed, f"the main heap grew by {growth['heap']:.2f} MB from cue {WARM_UP} to cue {CUES}"
        print(f"soak ok: {CUES} cues")
    finally:
        app.close()


if __name__ == "__main__":
    main(sys.argv[1])
