"""The transport keys with the real app and player, in one run under openbox with the configuration Debian
ships: the pause key is changed in the keys dialog (another entry's key refused with a message, then Pause
taken and stored); a pause between F9 and F10 leaves the paused time out of the cue; at half speed a wall-clock gap makes a cue half as long; a seek of 10 s before
F9 starts the cue 10 s later; Escape after F10 writes nothing and the next cue commits as ever; a
reaction time of 300 ms, chosen in the video panel's menu, puts both marks 300 ms before where the same
presses put them without it. The cue text typed holds letters, minus, equals, plus and digits, which the
keys must leave to the box.

Every bound comes from time stamps taken around the key presses and around what the screen showed
(the picture moving or standing, the time boxes changing), and from the frame step."""

import os
import sys
import tempfile
import time

import cuewright_e2e as e2e

BOXES = (419, 40, 280, 28)  # the start and end time boxes, in the window
HOLD = 1.0  # seconds between keys, as a user would wait
PAUSE = 2.0  # seconds paused between F9 and F10
GAP = 2.0  # wall-clock seconds between F9 and F10 at half speed
TYPED = "Ab-=+09z"
REACTION = 0.3
MS = 0.001  # time codes cut to the millisecond


def user_pace(since, seconds):
    """Lets the user's time between two keys pass; the checks rest on time stamps, not on this."""
    e2e.wait_for(lambda: time.monotonic() >= since + seconds, what="the user's pace")


class Session:
    """The app, with a settings folder and a 40 s clip of its own."""

    def __init__(self, app_binary):
        work = tempfile.mkdtemp(prefix="cuewright-transport-")
        self.video = os.path.join(work, "talk.mp4")
        e2e.make_clip(self.video, seconds=40)
        self.app = e2e.App(app_binary, work)
        self.plain = os.path.join(work, "NoFormattalk.srt")
        self.formatted = os.path.join(work, "talk.srt")
        self.config = os.path.join(work, "config", "Cuewright", "Cuewright.conf")
        self.pause = "ctrl+p"

    def cues(self):
        return e2e.read_srt(self.plain)[1]

    def commit(self, text, count):
        """Types the cue's text and Enter; waits until both files hold cue `count`; returns when Enter began
        and when the files were seen written."""
        e2e.type_text(text)
        enter_before, _ = e2e.timed_key("Return")
        e2e.wait_for(lambda: os.path.exists(self.plain) and len(self.cues()) >= count, what=f"cue {count} written")
        e2e.wait_for_file(self.formatted, text.encode() + b"</b>\r\n\r\n")
        return enter_before, time.monotonic()

    def still(self, part, what):
        """Waits until the part shows the same picture over more than a frame of half speed; returns the
        time it was seen standing."""
        def standing():
            first = self.app.signature(part)
            user_pace(time.monotonic(), 4 * e2e.FRAME_STEP)  # spaces the two samples
            return self.app.signature(part) == first and time.monotonic()
        return e2e.wait_for(standing, what=what)

    def marked(self, *keys):
        """Presses the keys with the boxes standing; returns the press's start and when the boxes changed."""
        first = self.app.signature(BOXES)
        before, _ = e2e.timed_key(*keys)
        seen = self.app.wait_for_change(BOXES, first, f"the boxes to show the mark of {keys}")
        return before, seen

    def stand_at(self, seconds):
        """Paused, seeks back to 0 by 10 s steps, then on by 2 s steps: the position is exactly `seconds`."""
        e2e.key(*["alt+Down"] * 5)
        e2e.key(*["alt+Right"] * (seconds // 2))
        self.still(self.app.PANEL, f"the picture at {seconds} s")


def pause_between_marks(s):
    """Cue 1, the first: playback starts at 0 with F9; paused for PAUSE seconds before F10."""
    f9_before, _ = e2e.timed_key("F9")
    playing_seen = s.app.wait_for_playback()
    user_pace(playing_seen, HOLD)
    pause_before, _ = e2e.timed_key(s.pause)
    still_seen = s.still(s.app.PANEL, "the picture to stand paused")
    user_pace(still_seen, PAUSE)
    resume_before, _ = e2e.timed_key(s.pause)
    resume_seen = s.app.wait_for_playback()
    user_pace(resume_seen, HOLD)
    f10_before, _ = e2e.timed_key("F10")
    _, written = s.commit(TYPED, 1)

    cue = s.cues()[0]
    end = cue.end.total_seconds()
    # Played from F9 until the pause took effect (before the picture stood), and from the resume until F10
    # was handled (before the file was written); at least from when playing was seen until each key began.
    latest = (still_seen - f9_before) + (written - resume_before) + e2e.FRAME_STEP
    earliest = (pause_before - playing_seen) + (f10_before - resume_seen) - 2 * e2e.FRAME_STEP
    assert earliest <= end <= latest, f"paused cue ends at {end:.3f} s, outside [{earliest:.3f}, {latest:.3f}] s"
    assert cue.content == TYPED, f"the cue text box got {cue.content!r} for {TYPED!r}"
    wall = f10_before - f9_before
    print(f"paused: cue end {end:.3f} s within [{earliest:.3f}, {latest:.3f}] s, {wall:.3f} s between F9 and F10")


def half_speed(s):
    """Cue 2, at half speed: GAP wall-clock seconds between F9 and F10."""
    e2e.key(*["ctrl+minus"] * 4, "ctrl+plus", "ctrl+minus", "ctrl+minus")  # 1.0 down to 0.6, up, down to 0.5
    s.still(BOXES, "the boxes after the commit")
    f9_before, f9_seen = s.marked("F9")
    user_pace(f9_before, GAP)
    f10_before, f10_seen = s.marked("F10")
    enter_before, _ = s.commit("half", 2)
    cue = s.cues()[1]
    length = (cue.end - cue.start).total_seconds()
    earliest = 0.5 * (f10_before - f9_seen) - e2e.FRAME_STEP - MS
    latest = 0.5 * (f10_seen - f9_before) + e2e.FRAME_STEP + MS
    assert earliest <= length <= latest, f"half-speed cue lasts {length:.3f} s, outside [{earliest:.3f}, {latest:.3f}] s"
    print(f"half speed: {length:.3f} s of cue for {f10_before - f9_before:.3f} s between the keys, "
          f"within [{earliest:.3f}, {latest:.3f}] s")
    return enter_before


def seek_before_start(s, enter_before):
    """Cue 3: back to the normal speed, 10 s on, then F9: the cue starts 10 s after where playback was."""
    e2e.key("ctrl+0", "alt+Up")
    s.still(BOXES, "the boxes after the commit")
    f9_before, f9_seen = s.marked("F9")
    user_pace(f9_before, HOLD)
    s.marked("F10")
    s.commit("later", 3)
    cues = s.cues()
    moved = (cues[2].start - cues[1].end).total_seconds()
    # Enter sent playback to the end of cue 2 (or a millisecond on); it went on from there at half speed or
    # the normal one until F9 was handled, after Enter began and before the mark was seen.
    earliest = 10 - e2e.FRAME_STEP
    latest = 10 + MS + (f9_seen - enter_before) + e2e.FRAME_STEP
    assert earliest <= moved <= latest, f"cue 3 starts {moved:.3f} s after cue 2 ends, outside [{earliest:.3f}, {latest:.3f}]"
    print(f"seek: cue 3 starts {moved:.3f} s after cue 2, within [{earliest:.3f}, {latest:.3f}] s")


def escape_after_end(s):
    """Marks for a cue 4 taken back with Escape: nothing written, the boxes and buttons as before F9; then the
    next F9, F10 and Enter make cue 4."""
    s.still(BOXES, "the boxes after the commit")
    boxes = s.app.signature(BOXES)
    buttons = s.app.signature(s.app.MARK_BUTTONS)
    files = {path: (open(path, "rb").read(), os.stat(path).st_mtime_ns) for path in (s.plain, s.formatted)}
    s.marked("F9")
    user_pace(time.monotonic(), HOLD)
    s.marked("F10")
    e2e.type_text("gone")
    e2e.key("Escape")
    e2e.wait_for(lambda: s.app.signature(BOXES) == boxes, what="the boxes to show what they showed before F9")
    e2e.wait_for(lambda: s.app.signature(s.app.MARK_BUTTONS) == buttons, what="both mark buttons enabled again")
    s.app.wait_for_playback()  # playback goes on
    for path, (content, modified) in files.items():
        assert open(path, "rb").read() == content and os.stat(path).st_mtime_ns == modified, f"{path} was written"

    e2e.key("ctrl+a", "BackSpace")
    f9_before, f9_seen = s.marked("F9")
    user_pace(f9_before, HOLD)
    f10_before, f10_seen = s.marked("F10")
    s.commit("four", 4)
    cues = s.cues()
    assert [c.index for c in cues] == [1, 2, 3, 4] and cues[3].content == "four", cues
    length = (cues[3].end - cues[3].start).total_seconds()
    earliest = f10_before - f9_seen - e2e.FRAME_STEP - MS
    latest = f10_seen - f9_before + e2e.FRAME_STEP + MS
    assert earliest <= length <= latest, f"cue 4 lasts {length:.3f} s, outside [{earliest:.3f}, {latest:.3f}] s"
    assert cues[3].start > cues[2].end, cues
    print(f"escape: files untouched, then cue 4 of {length:.3f} s within [{earliest:.3f}, {latest:.3f}] s")


def app_windows(s):
    return e2e.run("xdotool", "search", "--onlyvisible", "--pid", str(s.app.process.pid), check=False).stdout.split()


def open_menu(s):
    """The video panel's menu, by a right click; a popup: it grabs the keys, it takes no focus."""
    x, y = s.app.on_screen(s.app.PANEL)[:2]
    e2e.run("xdotool", "mousemove", str(x + 100), str(y + 100), "click", "3")
    e2e.wait_for(lambda: any(w != s.app.window for w in app_windows(s)), what="the video panel's menu")


def change_pause_key(s):
    """The keys dialog from the menu, its first box (the pause) focused: Ctrl+0, the normal speed's key, is
    refused with a message and nothing stored; Pause becomes the key and is stored; the dialog closed as
    openbox closes a window."""
    open_menu(s)
    e2e.key("k")
    dialog = s.app.dialog("the keys dialog")
    e2e.key("ctrl+0")
    refusal = e2e.wait_for(lambda: next((w for w in app_windows(s) if w not in (s.app.window, dialog)), None),
                           what="the message refusing Ctrl+0")
    e2e.wait_for_focus(refusal, "the message refusing Ctrl+0")
    e2e.key("Return")
    e2e.wait_gone(refusal, "the message refusing Ctrl+0")
    e2e.wait_for_focus(dialog, "the keys dialog")
    assert not os.path.exists(s.config) or b"srtKeyPauseResume" not in open(s.config, "rb").read()
    e2e.key("Pause")
    e2e.wait_for_file(s.config, b"srtKeyPauseResume=Pause")
    e2e.key("alt+F4")
    e2e.wait_gone(dialog, "the keys dialog")
    e2e.focus(s.app.window)
    s.pause = "Pause"


def choose_reaction_time(s):
    """The video panel's menu, by keys: the reaction times by their letter, the fourth: 300 ms."""
    open_menu(s)
    e2e.key("r", "Down", "Down", "Down", "Return")
    e2e.wait_for_file(s.config, b"srtReactionTime=300")
    e2e.focus(s.app.window)


def marks_at(s, start, end, text, count):
    """Paused, F9 at exactly `start` seconds, paused again, F10 at exactly `end`; the cue committed."""
    e2e.key(s.pause)
    s.still(s.app.PANEL, "the picture to stand paused")
    s.stand_at(start)
    s.marked("F9")  # plays on from there
    e2e.key(s.pause)
    s.still(s.app.PANEL, "the picture to stand paused")
    s.stand_at(end)
    s.marked("F10")
    s.commit(text, count)
    cue = s.cues()[count - 1]
    return cue.start.total_seconds() - start, cue.end.total_seconds() - end


def reaction_time(s):
    """Cues 5 and 6: the same presses at known positions without and with a reaction time of 300 ms."""
    without = marks_at(s, 20, 22, "plain", 5)
    choose_reaction_time(s)
    with_it = marks_at(s, 26, 28, "early", 6)
    for what, a, b in zip(("start", "end"), without, with_it):
        assert abs(a) <= e2e.FRAME_STEP, f"{what} without a reaction time {a:+.3f} s off its press"
        assert abs((a - b) - REACTION) <= 2 * MS, f"{what} moved by {a - b:.3f} s, not {REACTION} s"
    print("reaction time: start and end off their presses by "
          f"{without[0]:+.3f} s, {without[1]:+.3f} s without, {with_it[0]:+.3f} s, {with_it[1]:+.3f} s with 300 ms")


def main(app_binary):
    wm = e2e.start_openbox()
    s = Session(app_binary)
    try:
        s.app.open_video(s.video)
        e2e.focus(s.app.window)
        change_pause_key(s)
        pause_between_marks(s)
        seek_before_start(s, half_speed(s))
        escape_after_end(s)
        reaction_time(s)
    finally:
        s.app.close()
        e2e.stop(wm)


if __name__ == "__main__":
    main(sys.argv[1])
