"""Chinese typed through a real input method while cues are captured: ibus with its libpinyin engine, or
fcitx5 with its pinyin engine, each on a private D-Bus session, through Qt's own input context for it.

Each case ends in one committed cue, read back from the plain file with python3-srt, and is judged
against what the same keys give in a plain Qt line edit under the same input method (the probe), so no
candidate list is assumed. The hot keys reach the app through its grabs, past the input method, so
before one the test waits until the cue box shows the keys typed so far. Candidates are taken with Space
only: the engines reorder the others as they are chosen."""

import os
import subprocess
import sys
import tempfile
import time

import cuewright_e2e as e2e

HOLD = 1.0  # seconds between F9 and F10, as a user would wait
CUE_BOX = (419, 135, 279, 28)
RUNS_IN_A_ROW = 50


class Ibus:
    """An ibus daemon with settings and a bus address of its own."""

    qt_module = "ibus"
    pinyin = "libpinyin"

    def __init__(self, work):
        home = os.path.join(work, "ibus-home")
        os.makedirs(home)
        config = os.path.join(home, "config")
        # The daemon's socket lies in its cache folder: one in the short runtime folder, as a socket's path
        # may have no more than 107 bytes.
        cache = tempfile.mkdtemp(prefix="ibus", dir=os.environ.get("XDG_RUNTIME_DIR", "/tmp"))
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=cache)
        e2e.run("ibus-daemon", "--daemonize", "--xim", "--replace", env=self.env)
        e2e.wait_for(lambda: self.ibus("list-engine").returncode == 0, what="the ibus daemon")
        # Qt's context finds the daemon through the file holding its address, not the address itself.
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "ibus", "bus")
        address_file = os.path.join(folder, e2e.wait_for(lambda: os.listdir(folder), what="the address")[0])
        self.client_env = {"IBUS_ADDRESS_FILE": address_file}

    def ibus(self, *args):
        return e2e.run("ibus", *args, check=False, env=self.env)

    def select(self, engine):
        self.ibus("engine", engine)
        e2e.wait_for(lambda: self.ibus("engine").stdout.strip() == engine, what=f"the {engine} engine")

    def close(self):
        self.ibus("exit")


class Fcitx5:
    """An fcitx5 daemon with a profile of its own: an English keyboard and pinyin."""

    qt_module = "fcitx"
    pinyin = "pinyin"
    PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""

    def __init__(self, work):
        home = os.path.join(work, "fcitx5-home")
        config = os.path.join(home, "config")
        os.makedirs(os.path.join(config, "fcitx5"))
        with open(os.path.join(config, "fcitx5", "profile"), "w") as f:
            f.write(self.PROFILE)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(home, "data"))
        self.log = open(os.path.join(work, "fcitx5.log"), "w")
        # Cloud pinyin would ask a server for candidates: the machine has none to ask.
        self.daemon = subprocess.Popen(["fcitx5", "--replace", "--disable=cloudpinyin"], env=self.env,
                                       stdout=self.log, stderr=subprocess.STDOUT)
        # Asked by its name before it holds it, the bus would start a second daemon.
        e2e.wait_for(lambda: "true" in e2e.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.NameHasOwner", "string:org.fcitx.Fcitx5").stdout, what="the fcitx5 daemon")
        self.client_env = {}

    def remote(self, *args):
        return e2e.run("fcitx5-remote", *args, env=self.env).stdout.strip()

    def select(self, engine):
        # The engine is chosen for the focused input context, which the daemon learns of once Qt's context
        # has connected to it.
        e2e.wait_for(lambda: self.remote("-n") != "", what="an input context in the fcitx5 daemon")
        self.remote("-s", engine)
        e2e.wait_for(lambda: self.remote("-n") == engine, what=f"the {engine} engine")

    def close(self):
        self.daemon.terminate()
        self.daemon.wait()
        self.log.close()


INPUT_METHODS = {"ibus": Ibus, "fcitx5": Fcitx5}


def main(app_binary, probe_binary, input_method="ibus"):
    work = tempfile.mkdtemp(prefix="cuewright-im-")
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video, seconds=60)
    kind = INPUT_METHODS[input_method]
    # Both programs talk to the daemon through Qt's context for it; its helpers are started with the same.
    os.environ["QT_IM_MODULE"] = kind.qt_module
    im = kind(work)
    os.environ.update(im.client_env)
    probe = app = None
    try:
        probe = e2e.Probe(probe_binary, work)
        app = e2e.App(app_binary, work)
        # The path is typed into the file dialog before the pinyin engine is chosen: ibus may hand a new
        # input context (the dialog's) the engine chosen last, and the path would become a composition.
        app.open_video(video)
        # The engine is chosen for the input context that has the focus.
        for window in (probe.window, app.window):
            e2e.focus(window)
            im.select(im.pinyin)
        plain_path = os.path.join(work, "NoFormattalk.srt")

        def shown(keys):
            """Sends the keys to the app and waits until the cue box shows what they did."""
            before = app.signature(CUE_BOX)
            keys()
            app.wait_for_change(CUE_BOX, before, "the cue box to change")
            e2e.wait_for(lambda: app.signature(CUE_BOX) == app.signature(CUE_BOX), what="the cue box to settle")

        def typed(pinyin):
            shown(lambda: e2e.type_text(pinyin))

        def pressed(name):
            shown(lambda: e2e.key(name))

        def hold():
            pressed = time.monotonic()
            e2e.wait_for(lambda: time.monotonic() >= pressed + HOLD, what="the cue's length")

        def marked_cue():
            e2e.key("F9")
            hold()
            e2e.key("F10")

        first = probe.enter(lambda: (e2e.type_text("zhongwen"), e2e.key("space")))
        assert not first.isascii(), f"the input method is not composing: {first!r}"

        # A composition left open by a key goes on with the letters typed after it, and Space takes its first
        # candidate: one committed by the key would stand apart from the letters after it, one dropped
        # would be missing; a key that moved the keyboard would lose the letters after it.
        cases = [
            ("pinyin right after F9",
             lambda: (e2e.key("F9"), typed("zhongwen"), e2e.key("space"), hold(), e2e.key("F10")),
             lambda: (e2e.type_text("zhongwen"), e2e.key("space"))),
            # Enter confirms the letters as they stand and commits no cue: what follows joins the same cue.
            ("Enter while composing",
             lambda: (marked_cue(), typed("zhong"), e2e.key("Return"), e2e.type_text("wen"), e2e.key("space")),
             lambda: (e2e.type_text("zhong"), e2e.key("Return"), e2e.type_text("wen"), e2e.key("space"))),
            ("F9 while composing",
             lambda: (e2e.key("F9"), typed("zhong"), e2e.key("F9"), e2e.type_text("wen"), e2e.key("space"), hold(),
                      e2e.key("F10")),
             lambda: (e2e.type_text("zhongwen"), e2e.key("space"))),
            ("F10 while composing",
             lambda: (e2e.key("F9"), typed("zhong"), hold(), e2e.key("F10"), e2e.type_text("wen"), e2e.key("space")),
             lambda: (e2e.type_text("zhongwen"), e2e.key("space"))),
            ("F7 while composing",
             lambda: (marked_cue(), typed("zhong"), e2e.key("F7"), e2e.type_text("wen"), pressed("space"),
                      e2e.key("F8"), marked_cue()),
             lambda: (e2e.type_text("zhongwen"), e2e.key("space"))),
            # The cue plays over and over while its text is typed; twice its length takes in a jump back.
            ("the loop's jump back while composing",
             lambda: (marked_cue(), typed("zhong"), hold(), hold(), e2e.type_text("wen"), e2e.key("space")),
             lambda: (e2e.type_text("zhongwen"), e2e.key("space"))),
            ("Escape, then F9",
             lambda: (e2e.key("F9"), typed("zhong"), pressed("Escape"), e2e.key("F9"), hold(), e2e.key("F10"),
                      e2e.type_text("wen"), e2e.key("space")),
             lambda: (e2e.type_text("wen"), e2e.key("space"))),
            ("Escape, then F7 and F8",
             lambda: (marked_cue(), typed("zhong"), pressed("Escape"), e2e.key("F7"), e2e.key("F8"), marked_cue(),
                      e2e.type_text("wen"), e2e.key("space")),
             lambda: (e2e.type_text("wen"), e2e.key("space"))),
            (f"{RUNS_IN_A_ROW} compositions in a row",
             lambda: (marked_cue(), e2e.type_text("zhong " * RUNS_IN_A_ROW)),
             lambda: e2e.type_text("zhong " * RUNS_IN_A_ROW)),
        ]

        failures = []
        for n, (name, in_app, in_probe) in enumerate(cases, 1):
            expected = probe.enter(in_probe)
            e2e.focus(app.window)
            in_app()
            e2e.key("Return")
            e2e.wait_for(lambda: os.path.exists(plain_path) and len(e2e.read_srt(plain_path)[1]) >= n,
                         what=f"cue {n} ({name}) in the plain file")
            cues = e2e.read_srt(plain_path)[1]
            assert [c.index for c in cues] == list(range(1, n + 1)), (name, [c.index for c in cues])
            print(f"{name}: {cues[-1].content!r}, a line edit got {expected!r}")
            if cues[-1].content != expected:
                failures.append((name, cues[-1].content, expected))
        assert not failures, f"cue text other than a line edit's (case, cue, line edit): {failures}"
    finally:
        if app:
            app.close()
        if probe:
            probe.close()
        im.close()


if __name__ == "__main__":
    main(*sys.argv[1:])
