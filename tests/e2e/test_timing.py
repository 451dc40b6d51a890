"""A delivery profile's shot-change rules at the keys through the real app: srtTimingProfile=netflix-zh-hans on
a clip with a hard cut at frame 150 (6 s). F10 pressed a few frames before the cut ends the cue 2 frames before
it; F9 pressed a few frames after it starts the next cue on it. Both files hold the same times. It plays at half
speed, which changes nothing of where the marks land.

The media time at a press is known from the last moment playback (re)started: at the first F9 from 0, and
after the commit, which sends the player to where the next cue starts. That moment lies between the key that
caused it and the picture seen moving again; so does each later press time, which brackets the position the
mark was taken at. The test holds itself to pressing within the rules' reach of the cut (12 frames): a press
outside it says so rather than passing or failing on the rule. Each press is aimed away from where its mark is
to land, so that the press itself most likely did not read that time (without a profile the marks land
elsewhere); the report says for which presses the bracket rules it out."""

import os
import sys
import tempfile
import time

import cuewright_e2e as e2e

CUT = 6.0
CUT_FRAME = round(CUT * e2e.FPS)
REACH = 12 * e2e.FRAME_STEP
# Played at half speed, so that the span in which playback (re)started, which screenshots bound, covers half
# as much media time as it takes.
SPEED = 0.5
# Where the middle of each press's bracket is aimed: F10 a few frames before where the cue is to end, F9 a few
# after the cut, so that neither press could have read the time its mark is to take.
END_AIM = CUT - 6 * e2e.FRAME_STEP
START_AIM = CUT + 5 * e2e.FRAME_STEP


def bracket(media, early, late, before, after):
    """The positions a press made between `before` and `after` can have read, playback having (re)started at
    `media` some time in [early, late]; the read may stand a frame behind the picture, never before `media`."""
    return max(media, media + SPEED * (before - late) - e2e.FRAME_STEP), media + SPEED * (after - early) + e2e.FRAME_STEP


def press_at(wall, key):
    delay = wall - time.monotonic()
    if delay > 0:
        time.sleep(delay)  # the user's timing, not a wait for the app
    return e2e.timed_key(key)


def press_for(aim, media, early, late, key):
    """Presses the key when the middle of its bracket is `aim`, never before playback was seen; returns the
    bracket."""
    pressed = press_at(max((aim - media) / SPEED + (early + late) / 2, late), key)
    return bracket(media, early, late, *pressed)


# A run whose presses the machine was too slow to place within the rules' reach tells nothing of the rules; it
# is made again, up to this many times in all.
ATTEMPTS = 3


class TooSlow(Exception):
    pass


def pressed_within(position, low, high, what):
    earliest, latest = position
    if not (low <= earliest and latest <= high):
        raise TooSlow(f"{what} pressed at [{earliest:.3f}, {latest:.3f}] s, not within [{low:.3f}, {high:.3f}) s: "
                      "the machine was too slow for the test's timing")


def main(app_binary):
    for attempt in range(1, ATTEMPTS + 1):
        try:
            return attempt_once(app_binary)
        except TooSlow as slow:
            if attempt == ATTEMPTS:
                raise AssertionError(f"{slow} ({ATTEMPTS} runs)") from None
            print(f"run {attempt}: {slow}; again", flush=True)


def attempt_once(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-e2e-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_cut_clip(video, cut=CUT, moving=True)
    settings = os.path.join(work, "config", "Cuewright")
    os.makedirs(settings)
    with open(os.path.join(settings, "Cuewright.conf"), "w") as f:
        f.write("[General]\nsrtTimingProfile=netflix-zh-hans\n")
    plain, formatted = os.path.join(work, "NoFormattalk.srt"), os.path.join(work, "talk.srt")
    cache = os.path.join(work, "cache", "Cuewright")

    app = e2e.App(app_binary, work)
    try:
        app.open_video(video)
        # The shot changes are kept in the cache once the whole video is read.
        e2e.wait_for(lambda: os.path.isdir(cache) and os.listdir(cache), what="the shot changes in the cache")
        e2e.focus(app.window)
        e2e.key(*["ctrl+minus"] * 5)  # 1.0 down to 0.5
        still = app.signature(app.PANEL)
        f9_before, _ = e2e.timed_key("F9")  # plays from 0, where it stands: no seek, so the picture's first
        late = app.wait_for_change(app.PANEL, still, "the video to play")  # change is playback's
        end_position = press_for(END_AIM, 0, f9_before, late, "F10")
        e2e.type_text("cue1")
        enter, _ = e2e.timed_key("Return")
        e2e.wait_for_file(plain, b"cue1\r\n\r\n")
        _, cues = e2e.read_srt(plain)
        resumed_at = cues[-1].end.total_seconds()
        late = app.wait_for_playback()
        start_position = press_for(START_AIM, resumed_at, enter, late, "F9")
        press_at(time.monotonic() + 1.5, "F10")
        e2e.type_text("cue2")
        e2e.key("Return")
        e2e.wait_for_file(plain, b"cue2\r\n\r\n")
        e2e.wait_for_file(formatted, b"cue2")
    finally:
        app.close()

    # Within the rules' reach of the cut; aimed away from where the mark is to land, which a wide bracket may
    # still hold.
    pressed_within(end_position, CUT - REACH, CUT + REACH, "F10")
    pressed_within(start_position, CUT - REACH, CUT + REACH, "F9")
    _, cues = e2e.read_srt(plain)
    _, styled = e2e.read_srt(formatted)
    assert [(c.start, c.end) for c in cues] == [(c.start, c.end) for c in styled], (cues, styled)
    assert len(cues) == 2, cues
    end = cues[0].end.total_seconds()
    start = cues[1].start.total_seconds()
    # Frames start on whole milliseconds at 25 a second: the marks are exact.
    assert end == round((CUT_FRAME - 2) * e2e.FRAME_STEP, 3), f"cue 1 ends at {end:.3f} s"
    assert start == CUT, f"cue 2 starts at {start:.3f} s"
    moved = [what for what, (earliest, latest), mark in (("F10", end_position, end), ("F9", start_position, start))
             if not earliest <= mark <= latest]
    print(f"timing: ok; brackets that leave out where their mark landed: {', '.join(moved) or 'none'}; F10 at [{end_position[0]:.3f}, {end_position[1]:.3f}] s ended cue 1 at {end:.3f} s, "
          f"F9 at [{start_position[0]:.3f}, {start_position[1]:.3f}] s started cue 2 at {start:.3f} s")


if __name__ == "__main__":
    main(sys.argv[1])
