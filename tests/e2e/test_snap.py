"""Snapping marks to speech through the real app: the noisy file of the spoken corpus, F9 and F10 pressed
250 ms after each true start and end of its phrases (true boundaries from the clean voice). With
srtSnapToSpeech on, every mark lies within 50 ms of its true boundary; off, every mark is the player's
position at its key press, as without snapping.

The media time at a press is known from the last moment playback (re)started: at F9 from 0, and after
each commit, which sends the player to where the next cue starts. That moment lies between the key that
caused it and the picture seen moving again; so does the press time of each key, which brackets the
position the mark was taken at."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import cuewright_e2e as e2e

LATE = 0.25  # how long after each true boundary its key is pressed
NEAR = 0.05  # how close a snapped mark must lie to its true boundary
# Where in its bracket a restart is taken to be when pressing: soon after its key, as the marks of the run
# without snapping show; the picture is seen moving much later, after a few screenshots.
RESTART_GUESS = 0.1


class Clock:
    """Media time from the monotonic clock: the player (re)started playing at `media` at some moment in
    [early, late]."""

    def __init__(self, media, early, late):
        self.media, self.early, self.late = media, early, late

    def wall_for(self, media):
        """When to press for the position to be `media`."""
        return min(self.early + RESTART_GUESS, self.late) + media - self.media

    def bracket(self, before, after):
        """The positions a press made between these two moments can have read; the read may stand a
        frame behind the picture, and the restart target may lie a millisecond past `media`."""
        return (self.media + before - self.late - e2e.FRAME_STEP,
                self.media + after - self.early + e2e.FRAME_STEP + 0.002)


def press_at(clock, media, key):
    delay = clock.wall_for(media) - time.monotonic()
    if delay > 0:
        time.sleep(delay)  # the user's timing, not a wait for the app
    before, after = e2e.timed_key(key)
    return clock.bracket(before, after)


def main(app_binary, corpus_tool, mode):
    corpus = json.loads(subprocess.run([corpus_tool], check=True, capture_output=True, text=True).stdout)
    truth = [(start / 1000, end / 1000) for start, end in corpus["speech"]]
    work = tempfile.mkdtemp(prefix="cuewright-e2e-")
    video = os.path.join(work, "talk.mp4")
    shutil.copyfile(corpus["video"], video)
    settings = os.path.join(work, "config", "Cuewright")
    os.makedirs(settings)
    with open(os.path.join(settings, "Cuewright.conf"), "w") as f:
        f.write(f"[General]\nsrtSnapToSpeech={'1' if mode == 'on' else '0'}\n")
    plain = os.path.join(work, "NoFormattalk.srt")

    app = e2e.App(app_binary, work)
    brackets = []  # (start's, end's) for each cue; the first start is the program's fixed first one
    try:
        app.open_video(video)
        e2e.focus(app.window)
        f9_before, _ = e2e.timed_key("F9")  # plays from 0; the first cue starts at the start
        clock = Clock(0, f9_before, app.wait_for_playback())
        for number, (start, end) in enumerate(truth, 1):
            start_bracket = None if number == 1 else press_at(clock, start + LATE, "F9")
            end_bracket = press_at(clock, end + LATE, "F10")
            brackets.append((start_bracket, end_bracket))
            text = f"cue{number}"
            e2e.type_text(text)
            enter, _ = e2e.timed_key("Return")
            e2e.wait_for_file(plain, f"{text}\r\n\r\n".encode())
            _, cues = e2e.read_srt(plain)
            clock = Clock(cues[-1].end.total_seconds(), enter, app.wait_for_playback())
    finally:
        app.close()

    _, cues = e2e.read_srt(plain)
    assert len(cues) == len(truth), cues
    marks = [(c.start.total_seconds(), c.end.total_seconds()) for c in cues]
    assert marks[0][0] == 0.001, marks[0]
    report = []
    for number, ((start, end), (true_start, true_end), (start_bracket, end_bracket)) in enumerate(
            zip(marks, truth, brackets), 1):
        checks = [(end, true_end, end_bracket, "end")]
        if number > 1:
            checks.append((start, true_start, start_bracket, "start"))
        for mark, true, (earliest, latest), what in checks:
            if mode == "on":
                assert abs(mark - true) <= NEAR, f"cue {number}'s {what} {mark:.3f} s, truly {true:.3f} s"
            else:
                assert earliest <= mark <= latest, \
                    f"cue {number}'s {what} {mark:.3f} s outside its press [{earliest:.3f}, {latest:.3f}] s"
            report.append(f"{what}{number} {1000 * (mark - true):+.0f} ms")
    print(f"snap {mode}: ok; marks against the true boundaries: " + ", ".join(report))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
