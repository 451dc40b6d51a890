"""Start-up, memory and CPU of the built app under X, beside peers on the same machine.

Prints one JSON object: figures in seconds, megabytes and percent of one core."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import cuewright_e2e as e2e  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def cpu_percent(pid, seconds=5.0):
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - before) / (time.monotonic() - start)


def start_time(command, window_name, env=None, runs=5, only_visible=True):
    """Median seconds from spawning the program to its window on screen, and its idle memory."""
    times, memory = [], []
    for _ in range(runs):
        began = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            e2e.find_window(window_name, timeout=60, only_visible=only_visible)
            times.append(time.monotonic() - began)
            time.sleep(2.0)
            memory.append(rss_mb(process.pid))
        finally:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return statistics.median(times), statistics.median(memory)


def main(app_binary):
    work = tempfile.mkdtemp(prefix="cuewright-bench-")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work)
    video = os.path.join(work, "talk.mp4")
    e2e.make_clip(video, seconds=60)
    results = {}
    results["startup_s"], results["idle_rss_mb"] = start_time([app_binary], "Subwright", env)

    app = e2e.App(app_binary, work)
    try:
        app.open_video(video)
        time.sleep(1.0)
        results["open_rss_mb"] = rss_mb(app.process.pid)
        results["idle_cpu_pct"] = cpu_percent(app.process.pid)
        e2e.key("F9")
        time.sleep(0.5)
        results["playing_cpu_pct"] = cpu_percent(app.process.pid)
    finally:
        app.close()

    if shutil.which("mpv"):
        for name, vo in (("mpv_headless_cpu_pct", "null"), ("mpv_window_cpu_pct", "gpu")):
            process = subprocess.Popen(["mpv", "--no-config", f"--vo={vo}", "--ao=null", "--geometry=353x308",
                                        video], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(1.5)
                results[name] = cpu_percent(process.pid)
            finally:
                process.terminate()
                process.wait(10)

    # Their main windows' titles, as each names itself on Debian 12.
    peers = {"aegisub": (["aegisub-3.2"], "[Aa]egisub.*"),
             "subtitlecomposer": (["subtitlecomposer"], "Subtitle Composer"),
             "gaupol": (["gaupol"], ".*Gaupol.*")}
    for peer, (command, window) in peers.items():
        if shutil.which(command[0]):
            try:
                results[f"{peer}_startup_s"], results[f"{peer}_idle_rss_mb"] = start_time(
                    command, window, env, runs=3, only_visible=False)
            except AssertionError as error:
                results[f"{peer}_error"] = str(error)
    print(json.dumps(results))


if __name__ == "__main__":
    main(sys.argv[1])
