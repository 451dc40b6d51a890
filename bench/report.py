"""Writes BENCHMARKS.md from the result files that scripts/bench.sh leaves in one folder."""

import datetime
import glob
import json
import os
import platform
import sys


def load(folder):
    """Google Benchmark JSON files (by program name) and one-line JSON drivers, merged."""
    gbench, figures = {}, {}
    for path in glob.glob(os.path.join(folder, "*.json")):
        with open(path) as f:
            data = json.load(f)
        if "benchmarks" in data:
            for row in data["benchmarks"]:
                gbench[row["name"]] = row
        else:
            figures.update(data)
    return gbench, figures


def median(gbench, name, unit="ms"):
    row = gbench.get(f"{name}_median") or gbench.get(name)
    if not row:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[row.get("time_unit", "ns")]
    value = row["real_time"] * scale
    return value * 1000 if unit == "us" else value


def machine():
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next(line.split(":", 1)[1].strip() for line in f if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return f"{os.cpu_count()} cores, {cpu}, {platform.system()} {platform.release()}"


def fmt(value, unit):
    return "not measured" if value is None else f"{value:.3g} {unit}"


def main(folder, out):
    g, f = load(folder)
    counter = lambda name, key: (g.get(name) or {}).get(key)
    rows = [
        # (what, figure, unit, target text, passes, command)
        ("Commit one cue, 100-cue document (append both blocks, save both files)",
         median(g, "BM_CommitCue/100/repeats:5"), "ms", "", None, "bench_documents"),
        ("Commit one cue, 1,000-cue document", median(g, "BM_CommitCue/1000/repeats:5"), "ms", "", None,
         "bench_documents"),
        ("Commit one cue, 10,000-cue document", median(g, "BM_CommitCue/10000/repeats:5"), "ms", "≤ 5 ms",
         lambda v: v <= 5, "bench_documents"),
        ("Read a 10,000-cue formatted file into a document", median(g, "BM_ReadSubtitleFile/repeats:5"), "ms",
         "(python3-srt on the same file below)", None, "bench_documents"),
        ("python3-srt reading the same file", f.get("python3_srt_read_10000_ms"), "ms", "peer", None,
         "bench/read_srt_python.py"),
        ("Position read (currentPosition)", median(g, "BM_ReadPosition", "us"), "µs", "≤ 2 µs",
         lambda v: v <= 2, "bench_player"),
        ("Position string read", median(g, "BM_ReadPositionString", "us"), "µs", "≤ 2 µs", lambda v: v <= 2,
         "bench_player"),
        ("Seek back within a keyframe interval to playing at the target, median",
         counter("BM_SeekBackInKeyframeInterval/iterations:40/manual_time", "median_ms"), "ms", "≤ 50 ms",
         lambda v: v <= 50, "bench_player"),
        ("Preview loop overshoot past the end mark, median of 50 loops", f.get("loop_overshoot_median_ms"), "ms",
         "≤ 20 ms (half a frame)", lambda v: v <= 20, "bench_loop"),
        ("Preview loop overshoot, maximum of 50 loops", f.get("loop_overshoot_max_ms"), "ms", "≤ 40 ms (a frame)",
         lambda v: v <= 40, "bench_loop"),
        ("Start to the window shown", f.get("startup_s"), "s", "≤ 0.4 s", lambda v: v <= 0.4, "app_bench.py"),
        ("Resident memory at idle (no video)", f.get("idle_rss_mb"), "MB", "≤ 80 MB", lambda v: v <= 80,
         "app_bench.py"),
        ("Resident memory with a video open", f.get("open_rss_mb"), "MB", "", None, "app_bench.py"),
        ("CPU with a video open and paused, 1 ms timer running", f.get("idle_cpu_pct"), "% of a core", "≤ 2 %",
         lambda v: v <= 2, "app_bench.py"),
        ("CPU while playing", f.get("playing_cpu_pct"), "% of a core", "≤ 1.5 × mpv alone",
         (lambda v: v <= 1.5 * f["mpv_headless_cpu_pct"]) if "mpv_headless_cpu_pct" in f else None,
         "app_bench.py"),
        ("mpv alone playing the same file headless (vo=null, ao=null)", f.get("mpv_headless_cpu_pct"),
         "% of a core", "peer", None, "app_bench.py"),
    ]
    for cues, target in ((100, None), (1000, None), (10000, 16)):
        rows.append((f"One cue-text keystroke in the cue list of {cues:,} cues, to both files saved",
                     median(g, f"BM_KeystrokeInCueText/{cues}/iterations:1/repeats:41/manual_time"), "ms",
                     f"≤ {target} ms" if target else "", (lambda v, t=target: v <= t) if target else None,
                     "bench_editing"))
    for cues, target in ((100, None), (1000, None), (10000, 200)):
        rows.append((f"Continuing a {cues:,}-cue file (load, strip, count, show)",
                     median(g, f"BM_ContinueFile/{cues}/iterations:1/repeats:9/manual_time"), "ms",
                     f"≤ {target} ms" if target else "", (lambda v, t=target: v <= t) if target else None,
                     "bench_editing"))
    for cues in (0, 100, 1000, 10000):
        rows.append((f"Commit to the cue drawn over the video, {cues:,} cues before",
                     median(g, f"BM_CommitToVisible/{cues}/iterations:1/repeats:9/manual_time"), "ms", "≤ 100 ms",
                     lambda v: v <= 100, "bench_preview"))
    for cues in (100, 1000, 10000):
        rows.append((f"Formatted document of {cues:,} cues to a preview script",
                     median(g, f"BM_DocumentToScript/{cues}"), "ms", "", None, "bench_preview"))
    for peer in ("aegisub", "subtitlecomposer", "gaupol"):
        for key, label, unit in (("startup_s", "start to window", "s"), ("idle_rss_mb", "idle memory", "MB")):
            if f"{peer}_{key}" in f:
                rows.append((f"{peer}: {label}", f[f"{peer}_{key}"], unit, "peer", None, "app_bench.py"))
        if f"{peer}_error" in f:
            rows.append((f"{peer}: not measured ({f[peer + '_error']})", None, "", "peer", None, "app_bench.py"))

    lines = [
        "# Benchmarks",
        "",
        f"Made by `scripts/bench.sh` on {datetime.date.today().isoformat()}; machine: {machine()}.",
        "Every figure is a median unless it says otherwise. Under Xvfb the screen is drawn by the CPU.",
        "",
        "| What | Figure | Target | Met | Program |",
        "|---|---|---|---|---|",
    ]
    for what, value, unit, target, passes, command in rows:
        met = "" if passes is None or value is None else ("yes" if passes(value) else "**no**")
        lines.append(f"| {what} | {fmt(value, unit)} | {target} | {met} | `{command}` |")
    lines += [
        "",
        "Programs: `build/bench/bench_documents` and `build/bench/bench_player` (Google Benchmark),",
        "`build/bench/bench_loop VIDEO`, `bench/app_bench.py build/cuewright` (under Xvfb, with peers installed",
        "by the script), `bench/read_srt_python.py FILE`. Run them all with `scripts/bench.sh`.",
        "",
    ]
    with open(out, "w") as f_out:
        f_out.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
