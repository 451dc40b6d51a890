"""Undo and redo with the real app and player, by keys: two cues committed; Ctrl+Z takes the second out of
both files and back into the boxes, where Enter commits it again with the same times; Ctrl+Z twice empties
both files, Ctrl+Shift+Z and Ctrl+Y bring the cues back one by one. After each key both files, read by
python3-srt, hold the same cues."""

import os
import re
import sys
import tempfile
import time

import cuewright_e2e as e2e

HOLD = 1.0  # seconds between F9 and F10, as a user would wait


def main(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-undo-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video)
    plain_path = os.path.join(work, "NoFormattalk.srt")
    formatted_path = os.path.join(work, "talk.srt")
    app = e2e.App(app_binary, work)

    def cues():
        """The cues of both files, as (number, start, end, text); None while the two differ."""
        if not os.path.exists(plain_path):
            return []
        _, plain = e2e.read_srt(plain_path)
        _, formatted = e2e.read_srt(formatted_path)
        ours = [(c.index, c.start, c.end, c.content) for c in plain]
        theirs = [(c.index, c.start, c.end, re.sub(r"\{[^}]*\}|<[^>]*>", "", c.content)) for c in formatted]
        return ours if ours == theirs else None

    def wait_for_cues(expected, after):
        e2e.wait_for(lambda: cues() == expected, what=f"both files holding {expected} after {after}")

    def commit(text, count):
        e2e.key("F9")
        time.sleep(HOLD)  # the user's pace between the keys; nothing below rests on it
        e2e.key("F10")
        e2e.type_text(text)
        e2e.key("Return")
        e2e.wait_for(lambda: len(cues() or []) == count, what=f"cue {count} written")

    try:
        app.open_video(video)
        e2e.focus(app.window)
        commit("one", 1)
        commit("two", 2)
        both = cues()
        assert [c[3] for c in both] == ["one", "two"], both

        e2e.key("ctrl+z")
        wait_for_cues(both[:1], "Ctrl+Z")
        e2e.key("Return")  # the cue is back in the box, marked as before
        wait_for_cues(both, "Enter again")

        e2e.key("ctrl+z")
        wait_for_cues(both[:1], "Ctrl+Z")
        e2e.key("ctrl+z")
        wait_for_cues([], "a second Ctrl+Z")
        e2e.key("ctrl+shift+z")
        wait_for_cues(both[:1], "Ctrl+Shift+Z")
        e2e.key("ctrl+y")
        wait_for_cues(both, "Ctrl+Y")
        print(f"undo ok: {both}")
    finally:
        app.close()


if __name__ == "__main__":
    main(sys.argv[1])
