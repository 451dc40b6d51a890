"""The preview loop as the user sees it: when the jump back appears on the screen after the end mark.

Runs build/bench/bench_loop (the real window and player, loops made by the window's own timer)
on the X display of this process (run it under its own Xvfb), films the video widget with
ffmpeg's x11grab at 250 Hz, reads the frame number drawn into each grabbed picture, and for
each loop compares the moment the picture jumps back with the moment the video's own clock on
the screen passed the end mark. Prints one JSON object (milliseconds)."""

import json
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import bench_clip

GRAB_RATE = 250
GRAB_ROWS = 9
FRAME = 1 / bench_clip.RATE
# Loop starts on keyframes (every 2 s) and between them, interleaved; all on frame starts, as
# a start mark taken from the playing video is.
STARTS = (4.00, 6.52, 10.00, 12.36, 16.00, 18.84)
LOOPS_PER_START = 10


def frame_of(seconds):
    return round(seconds * bench_clip.RATE)


def grab_times(log_path):
    """x11grab stamps each picture with the wall clock (µs); showinfo logs them in order."""
    with open(log_path, errors="replace") as f:
        return [int(m.group(1)) / 1e6 for m in re.finditer(r"Parsed_showinfo.*? pts:(\d+)", f.read())]


def shown_frames(raw_path, times, width, xs, row):
    """The video frames as they appeared: (frame number, time first seen), one per change."""
    size = width * GRAB_ROWS
    shown, unreadable = [], 0
    with open(raw_path, "rb") as f:
        for t in times:
            picture = f.read(size)
            if len(picture) < size:
                break
            line = picture[row * width:(row + 1) * width]
            number = bench_clip.read_frame_number(line, xs)
            if number is None:
                unreadable += 1
            elif not shown or shown[-1][0] != number:
                shown.append((number, t))
    return shown, unreadable


def measure_loops(shown, events):
    """Matches each seek and loop of the driver with the jump it made on the screen, in order."""
    loops, unmatched, i = [], [], 1
    pass_begin = None
    for event in events:
        target = frame_of(event["start"])
        # The next discontinuity onto the target frame; dropped frames (small steps forward)
        # are not jumps.
        while i < len(shown):
            previous, current = shown[i - 1][0], shown[i][0]
            if (current < previous or current > previous + 3) and abs(current - target) <= 1:
                break
            i += 1
        if i >= len(shown):
            unmatched.append(event)
            break
        if event["kind"] == "loop" and pass_begin is not None:
            passed = shown[pass_begin:i]
            # The screen's video clock over this pass, from every frame but the first after the
            # jump that began it (which waits for the seek).
            offsets = [t - n * FRAME for n, t in passed[1:]] or [passed[0][1] - passed[0][0] * FRAME]
            clock = statistics.median(offsets)
            end_on_screen = clock + event["end"]
            appeared = shown[i][1]
            loops.append({
                "start": event["start"],
                "on_keyframe": frame_of(event["start"]) % bench_clip.GOP == 0,
                "overshoot_ms": (appeared - end_on_screen) * 1000,
                "noticed_ms": (event["t"] - end_on_screen) * 1000,
                "jump_to_screen_ms": (appeared - event["t"]) * 1000,
                "late_frames": sum(1 for n, _ in passed if n * FRAME > event["end"]),
            })
        pass_begin = i
        i += 1
    return loops, unmatched


def summary(values):
    return {"median": round(statistics.median(values), 2), "min": round(min(values), 2),
            "max": round(max(values), 2)} if values else None


def run(driver, video, work):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    raw, log = os.path.join(work, "grab.raw"), os.path.join(work, "grab.log")
    app = subprocess.Popen([driver, video, str(LOOPS_PER_START), *map(str, STARTS)], env=env,
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    camera = None
    try:
        x, y, width, height = json.loads(app.stdout.readline())["video"]
        xs, row = bench_clip.box_centres(width, height)
        top = round(y + row) - GRAB_ROWS // 2
        with open(log, "w") as log_file:
            camera = subprocess.Popen(
                ["ffmpeg", "-y", "-nostdin", "-loglevel", "info", "-f", "x11grab", "-framerate", str(GRAB_RATE),
                 "-video_size", f"{width}x{GRAB_ROWS}", "-i", f"{os.environ['DISPLAY']}+{x},{top}", "-copyts",
                 "-fps_mode", "passthrough", "-vf", "showinfo", "-f", "rawvideo", "-pix_fmt", "gray", raw],
                stdout=subprocess.DEVNULL, stderr=log_file)
            deadline = time.monotonic() + 20
            while not (os.path.exists(raw) and os.path.getsize(raw) > 0):
                if time.monotonic() > deadline or camera.poll() is not None:
                    raise RuntimeError("ffmpeg's x11grab did not start")
                time.sleep(0.05)
            app.stdin.write("go\n")
            app.stdin.flush()
            reply = app.stdout.readline()
            if app.wait(120) != 0 or not reply:
                raise RuntimeError(f"bench_loop failed (exit {app.returncode})")
            events = json.loads(reply)["events"]
            camera.send_signal(signal.SIGINT)
            camera.wait(20)
    finally:
        for process in (app, camera):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
    times = grab_times(log)
    shown, unreadable = shown_frames(raw, times, width, xs, GRAB_ROWS // 2)
    return times, shown, unreadable, events


def main(driver):
    work = tempfile.mkdtemp(prefix="cuewright-loop-")
    video = os.path.join(work, "counter.mp4")
    bench_clip.make_counter_clip(video, seconds=30)
    times, shown, unreadable, events = run(driver, video, work)
    loops, unmatched = measure_loops(shown, events)
    gaps = [(b - a) * 1000 for a, b in zip(times, times[1:])]
    result = {
        "loop_screen_loops": len(loops),
        "loop_screen_loops_asked": len(STARTS) * LOOPS_PER_START,
        "loop_screen_overshoot_ms": summary([loop["overshoot_ms"] for loop in loops]),
        "loop_screen_overshoot_keyframe_ms": summary([lp["overshoot_ms"] for lp in loops if lp["on_keyframe"]]),
        "loop_screen_overshoot_between_ms": summary([lp["overshoot_ms"] for lp in loops if not lp["on_keyframe"]]),
        "loop_screen_late_frame_loops": sum(1 for loop in loops if loop["late_frames"]),
        "loop_screen_noticed_ms": summary([loop["noticed_ms"] for loop in loops]),
        "loop_screen_jump_to_screen_ms": summary([loop["jump_to_screen_ms"] for loop in loops]),
        "loop_screen_grab_interval_ms": summary(gaps),
        "loop_screen_grabs": len(times),
        "loop_screen_unreadable_grabs": unreadable,
    }
    if unmatched:
        result["loop_screen_error"] = f"{len(unmatched)} of {len(events)} jumps not seen on the screen"
    print(json.dumps(result))


if __name__ == "__main__":
    main(sys.argv[1])
