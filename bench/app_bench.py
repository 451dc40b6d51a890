"""Start-up, memory and CPU of the built app under X, beside peers on the same display.

Run under an Xvfb of its own. Every program is measured the same way, in interleaved rounds,
each run with a fresh home and settings folder:
- start-up: from spawning the program to the first main window of that process mapped on the
  screen (MapNotify of a top-level window of type normal, watched with `xev -root`);
- idle memory (VmRSS) and CPU 3 s after that, with any start-up dialog dismissed first;
- CPU while playing a 640 x 360 25 fps clip: Cuewright (F9), then looping the marked stretch of 1, 3
  or 6 s while a cue is typed (F10), against `mpv --no-config --vo=x11` drawing the same picture
  size, and Cuewright paused.
Prints one JSON object: seconds, megabytes and percent of one core, with every run's figure and
every failed run's reason."""

import argparse
import json
import os
import queue
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import bench_clip  # noqa: E402
import cuewright_e2e as e2e  # noqa: E402

ROUNDS = 5
SETTLE_S = 3.0
SAMPLE_S = 5.0
# The stretches looped, one run each in every round; the loop is measured over a whole number of
# turns of each, starting LOOP_SETTLE_S after F10. Each starts where a turn costs the most: F9 is
# pressed again at START_S, just before the keyframe at 2 s, so every turn's exact seek decodes the
# 47 frames from the keyframe at 0 before it can show its first.
STRETCHES_S = (1, 3, 6)
START_S = 1.9
LOOP_SAMPLE_S = 6.0
LOOP_SETTLE_S = 0.5
# Cuewright's video picture: the video widget of its fixed control layout (app/Unit1.cpp).
VIDEO_PANEL = (353, 308)


def cpu_seconds(pid):
    """Time on a CPU of all the process's threads, in nanoseconds' resolution."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:")) / 1024


def cpu_percent(process, seconds=SAMPLE_S):
    before, start = cpu_seconds(process.pid), time.monotonic()
    time.sleep(seconds)
    if process.poll() is not None:
        raise RuntimeError(f"exited with code {process.returncode} while measured")
    return 100 * (cpu_seconds(process.pid) - before) / (time.monotonic() - start)


def window_properties(window):
    out = e2e.run("xprop", "-id", window, "_NET_WM_PID", "WM_CLASS", "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR",
                  check=False).stdout
    pid = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", out)
    classes = re.search(r"WM_CLASS\(STRING\) = (.*)", out)
    kind = re.search(r"_NET_WM_WINDOW_TYPE\(ATOM\) = (\w+)", out)
    return {"pid": int(pid.group(1)) if pid else None,
            "classes": [c.strip().strip('"').lower() for c in classes.group(1).split(",")] if classes else [],
            "type": kind.group(1) if kind else None,
            "transient": "WM_TRANSIENT_FOR(WINDOW)" in out}


class MapWatch:
    """Top-level windows as the X server maps them, with the moment each was reported."""

    def __init__(self):
        self.events = queue.Queue()
        self.xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.5)  # subscribed

    def _read(self):
        mapping = False
        for line in self.xev.stdout:
            if line.startswith("MapNotify"):
                mapping, seen = True, time.monotonic()
            elif mapping:
                mapping = False
                m = re.search(r"window (0x[0-9a-f]+), override (\w+)", line)
                if m and m.group(2) == "NO":
                    self.events.put((seen, m.group(1)))

    def drain(self):
        while not self.events.empty():
            self.events.get_nowait()

    def main_window(self, process, classes, timeout=60):
        """When the process's first main window was mapped, and its id."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                seen, window = self.events.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError("no main window mapped in 60 s")
            info = window_properties(window)
            if (info["pid"] == process.pid and set(info["classes"]) & classes and not info["transient"]
                    and info["type"] in (None, "_NET_WM_WINDOW_TYPE_NORMAL")):
                return seen, window

    def close(self):
        self.xev.kill()
        self.xev.wait()


def visible_dialogs(process):
    out = e2e.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid), check=False).stdout.split()
    return [w for w in out if window_properties(w)["type"] == "_NET_WM_WINDOW_TYPE_DIALOG"]


def dismiss_wx_assertion(dialog):
    """wxWidgets' "An assertion failed!" box: its Continue button sits in the bottom right corner."""
    geometry = dict(line.split("=", 1) for line in
                    e2e.run("xdotool", "getwindowgeometry", "--shell", dialog).stdout.split())
    e2e.run("xdotool", "mousemove", "--window", dialog, str(int(geometry["WIDTH"]) - 45),
            str(int(geometry["HEIGHT"]) - 20), "click", "1")


# How each program is started and recognised. Aegisub's builds of wxWidgets assert on its
# sizer flags at start-up: the environment variable its message names silences the first; the
# second (a layout assertion) can only be dismissed.
PROGRAMS = {
    "cuewright": {"classes": {"cuewright"}, "env": {}, "dismiss": None},
    "aegisub": {"command": ["aegisub-3.2"], "classes": {"aegisub"}, "env": {"WXSUPPRESS_SIZER_FLAGS_CHECK": "1"},
                "dismiss": dismiss_wx_assertion},
    "subtitlecomposer": {"command": ["subtitlecomposer"], "classes": {"subtitlecomposer"}, "env": {},
                         "dismiss": None},
    "gaupol": {"command": ["gaupol"], "classes": {"python3"}, "env": {}, "dismiss": None},
}


def fresh_env(work, extra):
    home = tempfile.mkdtemp(dir=work)
    # A runtime folder of its own too: Cuewright runs once per user, and a running copy found there would
    # take the start over. Short, for its local socket's path.
    runtime = tempfile.mkdtemp(prefix="cw", dir="/tmp")
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                XDG_RUNTIME_DIR=runtime, **extra)


def start_run(watch, program, work):
    """One start: seconds to the main window mapped, then idle memory and CPU with no dialog up."""
    peer = PROGRAMS[program]
    watch.drain()
    began = time.monotonic()
    process = subprocess.Popen(peer["command"], env=fresh_env(work, peer["env"]), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        mapped, _ = watch.main_window(process, peer["classes"])
        run = {"startup_s": mapped - began, "dialogs_dismissed": 0}
        time.sleep(SETTLE_S)
        for _ in range(5):
            dialogs = visible_dialogs(process)
            if not dialogs or not peer["dismiss"]:
                break
            for dialog in dialogs:
                peer["dismiss"](dialog)
                run["dialogs_dismissed"] += 1
            time.sleep(1.0)
        if visible_dialogs(process):
            run["idle_error"] = "a start-up dialog stayed up"
        else:
            run["idle_rss_mb"] = rss_mb(process.pid)
            run["idle_cpu_pct"] = cpu_percent(process)
        return run
    except RuntimeError as error:
        return {"error": str(error)}
    finally:
        e2e.stop(process)


def cuewright_playing(app_binary, video, work, stretch):
    """Cuewright with the clip opened and paused, then playing (F9, and F9 again at START_S to mark
    the start), then looping the cue marked (F10) that many seconds after. Paused and playing are
    measured in the runs of the longest stretch, where playing fits before F10."""
    app = e2e.App(app_binary, tempfile.mkdtemp(dir=work))
    try:
        app.open_video(video)
        time.sleep(1.0)
        run = {"open_rss_mb": rss_mb(app.process.pid)}
        if stretch == max(STRETCHES_S):
            run["paused_cpu_pct"] = cpu_percent(app.process)
        e2e.key("F9")
        time.sleep(START_S)
        e2e.key("F9")
        pressed = time.monotonic()
        if not screen_changes(app.window):
            raise RuntimeError("the picture did not change after F9")
        if time.monotonic() - pressed + SAMPLE_S < stretch:
            run["playing_cpu_pct"] = cpu_percent(app.process)
        time.sleep(max(0.0, pressed + stretch - time.monotonic()))
        e2e.key("F10")
        time.sleep(LOOP_SETTLE_S)
        run[f"looping_{stretch}s_cpu_pct"] = cpu_percent(app.process, LOOP_SAMPLE_S)
        return run
    except (RuntimeError, AssertionError) as error:
        return {"error": str(error)}
    finally:
        app.close()


def mpv_playing(watch, video, size, work):
    """mpv alone, drawing the clip at the size Cuewright's video panel has, on the same display."""
    watch.drain()
    process = subprocess.Popen(["mpv", "--no-config", "--vo=x11", f"--geometry={size[0]}x{size[1]}", video],
                               env=fresh_env(work, {}), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, window = watch.main_window(process, {"mpv"})
        time.sleep(1.0)
        if not screen_changes(window):
            raise RuntimeError("the picture did not change")
        return {"playing_cpu_pct": cpu_percent(process)}
    except RuntimeError as error:
        return {"error": str(error)}
    finally:
        e2e.stop(process)


def screen_changes(window):
    """Whether two grabs of the window 0.2 s apart differ: the video is moving."""
    def grab():
        return subprocess.run(["import", "-window", window, "rgb:-"], capture_output=True, check=True).stdout
    first = grab()
    time.sleep(0.2)
    return grab() != first


def summarise(runs, key):
    values = [run[key] for run in runs if key in run]
    failed = [run.get("error") or run.get("idle_error") or "not measured" for run in runs if key not in run]
    return {"median": statistics.median(values) if values else None, "min": min(values, default=None),
            "max": max(values, default=None), "runs": len(runs), "values": values,
            "failed": failed}


def main(app_binary, parts):
    work = tempfile.mkdtemp(prefix="cuewright-bench-")
    PROGRAMS["cuewright"]["command"] = [app_binary]
    available = [name for name, peer in PROGRAMS.items() if shutil.which(peer["command"][0])]
    video = os.path.join(work, "talk.mp4")
    bench_clip.make_counter_clip(video, seconds=60)
    results = {"rounds": ROUNDS}
    watch = MapWatch()
    try:
        # A first round that is not counted fills the file cache for every program alike. Each
        # starts as the first program of a fresh desktop session: a GTK program that finds no GL
        # visual choice on the root window (GDK_VISUALS) probes GL, and leaves its choice there,
        # as in any running session, for the counted rounds.
        warm_up = {}
        for name in available if "startup" in parts else []:
            e2e.run("xprop", "-root", "-remove", "GDK_VISUALS")
            warm_up[name] = start_run(watch, name, work)
        starts = {name: [] for name in warm_up}
        for round_ in range(ROUNDS if "startup" in parts else 0):
            # Each round in another order, so no program always follows the same one.
            order = available[round_ % len(available):] + available[:round_ % len(available)]
            for name in order:
                starts[name].append(start_run(watch, name, work))
        for name, runs in starts.items():
            for key in ("startup_s", "idle_rss_mb", "idle_cpu_pct"):
                results[f"{name}_{key}"] = summarise(runs, key)
            results[f"{name}_dialogs_dismissed"] = sum(run.get("dialogs_dismissed", 0) for run in runs)
            results[f"{name}_first_start"] = warm_up[name]

        playing = {"cuewright": [], "mpv": []}
        for round_ in range(ROUNDS if "playing" in parts else 0):
            for name in (("cuewright", "mpv") if round_ % 2 == 0 else ("mpv", "cuewright")):
                if name == "cuewright":
                    for stretch in STRETCHES_S:
                        run = cuewright_playing(app_binary, video, work, stretch)
                        playing[name].append({"stretch_s": stretch, **run})
                elif shutil.which("mpv"):
                    playing[name].append(mpv_playing(watch, video, VIDEO_PANEL, work))
        if "playing" in parts:
            runs = playing["cuewright"]
            results["cuewright_open_rss_mb"] = summarise(runs, "open_rss_mb")
            # Paused and playing are measured in the runs of the longest stretch, each loop in its own.
            for key in ("paused_cpu_pct", "playing_cpu_pct"):
                results[f"cuewright_{key}"] = summarise(
                    [run for run in runs if run["stretch_s"] == max(STRETCHES_S)], key)
            for stretch in STRETCHES_S:
                results[f"cuewright_looping_{stretch}s_cpu_pct"] = summarise(
                    [run for run in runs if run["stretch_s"] == stretch], f"looping_{stretch}s_cpu_pct")
            results["mpv_x11_playing_cpu_pct"] = summarise(playing["mpv"], "playing_cpu_pct")
    finally:
        watch.close()
        shutil.rmtree(work, ignore_errors=True)
    print(json.dumps(results))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("app_binary")
    parser.add_argument("--rounds", type=int, default=ROUNDS)
    parser.add_argument("--parts", nargs="+", choices=("startup", "playing"), default=["startup", "playing"],
                        help="what to measure (both by default): start-up and idle beside the peers, CPU while playing")
    args = parser.parse_args()
    ROUNDS = args.rounds
    main(args.app_binary, set(args.parts))
