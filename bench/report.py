"""Writes BENCHMARKS.md from the result files that scripts/bench.sh leaves in one folder.

Google Benchmark files are found by program name, one-line JSON drivers are merged; a figure a
run did not produce shows as "not measured", so rows of a benchmark still to come stay in place."""

import datetime
import glob
import json
import os
import platform
import re
import sys


def load(folder):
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


def gb(gbench, prefix, statistic="median", unit="ms"):
    """A Google Benchmark figure: the aggregate `statistic` of the benchmark named `prefix`, or
    whose name goes on from it with its options, or the single run's figure when it has no
    aggregates and the median is asked for."""
    rows = [row for name, row in gbench.items() if re.fullmatch(re.escape(prefix) + r"([/_].*)?", name)]
    row = next((r for r in rows if r.get("aggregate_name") == statistic), None)
    if row is None and statistic == "median":
        row = next((r for r in rows if "aggregate_name" not in r), None)
    if row is None:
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


def num(value):
    return "—" if value is None else f"{value:.3g}"


def spread(summary, unit):
    """A driver's summary: median (min–max) and how many runs failed, with their reasons."""
    if not summary or summary.get("median") is None:
        failed = (summary or {}).get("failed") or []
        return "not measured" + (f" ({'; '.join(sorted(set(failed)))})" if failed else "")
    text = f"{num(summary['median'])} {unit} ({num(summary['min'])}–{num(summary['max'])})"
    failed = summary.get("failed") or []
    runs = summary.get("runs")
    if runs:
        text += f", {runs - len(failed)} runs"
    if failed:
        text += f"; **{len(failed)} failed**: {'; '.join(sorted(set(failed)))}"
    return text


def med(summary):
    return (summary or {}).get("median")


def verdict(value, limit, ratio=False, unit=""):
    """'yes', or by how much the figure misses its limit."""
    if value is None or limit is None:
        return "not measured"
    if value <= limit:
        return f"met ({value:.2f} ×)" if ratio else "met"
    if ratio:
        return f"**missed** by {value / limit - 1:.0%} ({value:.2f} × where ≤ {limit:.2f} ×)"
    return f"**missed** by {value - limit:.3g} {unit} ({value / limit:.2f} × the target)"


class Page:
    def __init__(self):
        self.lines = []

    def section(self, title, method, command):
        self.lines += ["", f"## {title}", "", method, "", f"Command: `{command}`", "",
                       "| What | Figure | Target | Met |", "|---|---|---|---|"]

    def row(self, what, figure, target="", met=""):
        self.lines.append(f"| {what} | {figure} | {target} | {met} |")

    def note(self, text):
        self.lines += ["", text]


def ratio(a, b):
    return None if a is None or not b else a / b


def main(folder, out):
    g, f = load(folder)
    page = Page()
    ms = lambda v: "not measured" if v is None else f"{num(v)} ms"

    # --- CPU and memory of the app and mpv -------------------------------------------------------
    page.section(
        "CPU and memory while idle and playing",
        "`bench/app_bench.py` under an Xvfb of its own (1280 × 800 × 24), five interleaved rounds, a fresh home "
        "and settings folder for each run. The clip is 640 × 360, 25 fps, 60 s, H.264 with AAC, moving content "
        "(`bench/bench_clip.py`). CPU is the time all threads of the process spent on a CPU "
        "(`/proc/PID/task/*/schedstat`) over 5 s, in percent of one core. Cuewright: started, the clip opened "
        "through its open dialog with keys, F9, and F9 again 1.9 s later to mark the start just before the "
        "keyframe at 2 s (the costliest start: every turn's exact seek decodes the 47 frames from the keyframe "
        "at 0 first), then F10 1, 3 or 6 s after that, one run for each stretch in every round, and 6 s looping "
        "it from 0.5 s after F10 (a whole number of turns), as while a cue is typed; paused (5 s, before F9) and "
        "playing (5 s, before F10) are measured in the runs of the 6 s stretch. A run counts only if the "
        "picture on the screen moves. mpv: `mpv --no-config --vo=x11 --geometry=353x308 CLIP` on the same "
        "display, the size of Cuewright's video picture, so both scale the same frames to the same size; "
        "measured 1 s after its window maps, if its picture moves. No video: 3 s after the window maps. "
        "A run that fails is listed with its reason, never dropped.",
        "scripts/own-display.sh /usr/bin/python3 bench/app_bench.py build/cuewright")
    playing, mpv = f.get("cuewright_playing_cpu_pct"), f.get("mpv_x11_playing_cpu_pct")
    page.row("Cuewright playing (preview on, no cues)", spread(playing, "%"), "≤ 1.3 × mpv --vo=x11",
             verdict(ratio(med(playing), med(mpv)), 1.3, ratio=True))
    for stretch in (1, 3, 6):
        looping = f.get(f"cuewright_looping_{stretch}s_cpu_pct")
        page.row(f"Cuewright looping a marked {stretch} s stretch (preview on)", spread(looping, "%"),
                 "≤ 1.15 × mpv --vo=x11", verdict(ratio(med(looping), med(mpv)), 1.15, ratio=True))
    page.row("mpv --no-config --vo=x11 playing the same clip", spread(mpv, "%"), "yardstick", "")
    page.row("Cuewright paused with the clip open", spread(f.get("cuewright_paused_cpu_pct"), "%"), "≤ 0.3 %",
             verdict(med(f.get("cuewright_paused_cpu_pct")), 0.3, unit="% of a core"))
    page.row("Cuewright with no video", spread(f.get("cuewright_idle_cpu_pct"), "%"), "≤ 0.3 %",
             verdict(med(f.get("cuewright_idle_cpu_pct")), 0.3, unit="% of a core"))
    page.row("Cuewright resident memory with the clip open, paused", spread(f.get("cuewright_open_rss_mb"), "MB"),
             "", "")

    # --- Start-up and idle memory beside the peers -----------------------------------------------
    peers = ("aegisub", "subtitlecomposer", "gaupol")
    names = {"cuewright": "Cuewright", "aegisub": "Aegisub 3.2", "subtitlecomposer": "Subtitle Composer",
             "gaupol": "Gaupol"}
    page.section(
        "Start-up and idle memory beside the peers",
        "`bench/app_bench.py`, same display: one uncounted warm-up start of every program, each as the first "
        "program of a fresh X session (it fills the file cache alike for all; its figures are given below the "
        "table), then five rounds, each in a rotated order, in a session where GTK programs find the GL visual "
        "choice an earlier GTK program left on the root window, as in any running desktop session. Start-up: from spawning the program to "
        "the first top-level window of that process (`_NET_WM_PID`) of type normal, neither transient nor "
        "override-redirect, being mapped, as reported by `xev -root -event substructure`; the same criterion "
        "for every program. Idle memory: VmRSS 3 s after that, with no dialog of the process up. Aegisub is "
        "started with `WXSUPPRESS_SIZER_FLAGS_CHECK=1`, which its own assertion message names, and the second "
        "assertion box it shows after its main window is dismissed (Continue) before memory is read. Peers are "
        "Debian 12's packages, installed by `scripts/bench.sh`. Figures: median (min–max) of the runs.",
        "scripts/own-display.sh /usr/bin/python3 bench/app_bench.py build/cuewright")
    startups = {p: med(f.get(f"{p}_startup_s")) for p in peers if med(f.get(f"{p}_startup_s")) is not None}
    memories = {p: med(f.get(f"{p}_idle_rss_mb")) for p in peers if med(f.get(f"{p}_idle_rss_mb")) is not None}
    fastest = min(startups, key=startups.get) if startups else None
    leanest = min(memories, key=memories.get) if memories else None
    for program in ("cuewright",) + peers:
        start, memory = f.get(f"{program}_startup_s"), f.get(f"{program}_idle_rss_mb")
        if program == "cuewright":
            page.row("Cuewright: start to the main window mapped", spread(start, "s"),
                     f"≤ 0.6 × the fastest peer ({names.get(fastest, 'none')})",
                     verdict(ratio(med(start), startups.get(fastest)), 0.6, ratio=True))
            page.row("Cuewright: idle memory (no video)", spread(memory, "MB"),
                     f"≤ 0.5 × the leanest peer ({names.get(leanest, 'none')})",
                     verdict(ratio(med(memory), memories.get(leanest)), 0.5, ratio=True))
        else:
            page.row(f"{names[program]}: start to the main window mapped", spread(start, "s"), "peer", "")
            dismissed = f.get(f"{program}_dialogs_dismissed")
            page.row(f"{names[program]}: idle memory" + (f" ({dismissed} assertion boxes dismissed in "
                                                          f"{(memory or {}).get('runs')} runs)" if dismissed else ""),
                     spread(memory, "MB"), "peer", "")
            page.row(f"{names[program]}: CPU at idle", spread(f.get(f"{program}_idle_cpu_pct"), "%"), "", "")
    cold = [f"{names[p]} {num(f[p + '_first_start'].get('startup_s'))} s, "
            f"{num(f[p + '_first_start'].get('idle_rss_mb'))} MB" for p in ("cuewright",) + peers
            if isinstance(f.get(f"{p}_first_start"), dict)]
    if cold:
        page.note("The warm-up start of each program, as the first program of a fresh X session (no "
                  "`GDK_VISUALS` on the root window, so a GTK program probes GL and maps Mesa's software "
                  "renderer and LLVM), not counted above: " + "; ".join(cold) + ".")
        cold_memory = {p: f[p + "_first_start"].get("idle_rss_mb") for p in peers
                       if isinstance(f.get(f"{p}_first_start"), dict) and f[p + "_first_start"].get("idle_rss_mb")}
        if cold_memory and med(f.get("cuewright_idle_rss_mb")):
            leanest_cold = min(cold_memory, key=cold_memory.get)
            page.note(f"Against the leanest peer's first start ({names[leanest_cold]}, "
                      f"{num(cold_memory[leanest_cold])} MB) Cuewright's idle memory is "
                      f"{med(f['cuewright_idle_rss_mb']) / cold_memory[leanest_cold]:.2f} ×.")

    # --- The preview loop on the screen -----------------------------------------------------------
    loops = f.get("loop_screen_loops")
    page.section(
        "Preview loop: the jump back as seen on the screen",
        "`bench/loop_bench.py` runs `build/bench/bench_loop`: the main window with the real player and video "
        "widget on an Xvfb of its own, the clip of `bench/bench_clip.py` opened as the user opens one, marks set "
        "as F9 and F10 set them (the start on a frame's start, the end anywhere within a frame, 0.3–0.34 s "
        "later), the loops made by the window's own timer. Loop starts alternate between keyframes (4, 10, 16 s) "
        "and frames between them (6.52, 12.36, 18.84 s), 10 loops each. ffmpeg's x11grab films a band across "
        "the video picture at 250 Hz; each grab's frame number is read from the boxes drawn into the clip "
        "(every bit as a white/black pair, so a torn or blended grab is refused). For each loop, the screen's "
        "video clock is the median over the loop's frames of (time first seen − frame start); the overshoot "
        "is when the jump's first frame was first seen minus when that clock passed the end mark. A late frame "
        "is a frame that starts after the end mark and was shown.",
        "scripts/own-display.sh /usr/bin/python3 bench/loop_bench.py build/bench/bench_loop")
    over = f.get("loop_screen_overshoot_ms")
    if f.get("loop_screen_error"):
        page.row("Not measured", f["loop_screen_error"], "", "")
    page.row(f"Overshoot, median of {loops if loops is not None else 'the'} loops", spread(over, "ms"), "≤ 20 ms",
             verdict(med(over), 20, unit="ms"))
    page.row("Overshoot, worst loop", ms((over or {}).get("max")), "≤ 40 ms",
             verdict((over or {}).get("max"), 40, unit="ms"))
    late = f.get("loop_screen_late_frame_loops")
    page.row("Loops that showed a frame starting after the end mark",
             "not measured" if late is None else f"{late} of {loops}", "none",
             "not measured" if late is None else ("met" if late == 0 else f"**missed** in {late} loops"))
    page.row("Overshoot, loops starting on a keyframe", spread(f.get("loop_screen_overshoot_keyframe_ms"), "ms"),
             "", "")
    page.row("Overshoot, loops starting between keyframes", spread(f.get("loop_screen_overshoot_between_ms"), "ms"),
             "", "")
    page.row("Where it goes: the seek sent, against the screen's clock passing the end mark",
             spread(f.get("loop_screen_noticed_ms"), "ms"), "", "")
    page.row("Where it goes: from the seek to the new frame on the screen",
             spread(f.get("loop_screen_jump_to_screen_ms"), "ms"), "", "")
    page.row("Camera: interval between grabs", spread(f.get("loop_screen_grab_interval_ms"), "ms"),
             "4 ms", f"{f.get('loop_screen_unreadable_grabs', '—')} of {f.get('loop_screen_grabs', '—')} "
             "grabs unreadable")

    noticed, jump = med(f.get("loop_screen_noticed_ms")), med(f.get("loop_screen_jump_to_screen_ms"))
    if noticed is not None and jump is not None:
        page.note(f"What the split says: the timer sends the seek {num(noticed)} ms (median) after the screen's "
                  f"clock passes the end mark (negative: before it), and the jump's own path, from the seek to its "
                  f"first frame on the screen, takes {num(jump)} ms. The timer sends the seek once the frame on the "
                  "screen is the last that starts at or before the end mark and the next one is due within 10 ms, so "
                  "mpv drops that next frame; the next cue still starts 1 ms after this one's end.")

    # --- The style preview ------------------------------------------------------------------------
    page.section(
        "Style preview: from a change to the cue drawn",
        "`build/bench/bench_preview` (Google Benchmark, offscreen platform): the video widget with the real "
        "player paused on a black clip; timed from the change until a grab of the widget shows the cue's red "
        "text. Commit: both blocks appended, both files saved, the preview told. Keystroke: the typed cue "
        "changed. Median and worst of 9 runs.",
        "build/bench/bench_preview --benchmark_format=json")
    commits = {}
    for cues in (0, 100, 1000, 10000):
        value = gb(g, f"BM_CommitToVisible/{cues}")
        commits[cues] = value
        page.row(f"Commit to the cue drawn, {cues:,} cues before", f"{ms(value)} (worst "
                 f"{ms(gb(g, f'BM_CommitToVisible/{cues}', 'max'))})", "≤ 40 ms", verdict(value, 40, unit="ms"))
    if commits.get(0) and commits.get(10000):
        page.row("Growth of the commit's time from 0 to 10,000 cues", ms(commits[10000] - commits[0]),
                 "none beyond noise", "")
    for cues in (0, 1000, 10000):
        value = gb(g, f"BM_KeystrokeToVisible/{cues}")
        page.row(f"Keystroke to the typed cue drawn, {cues:,} cues in the document",
                 f"{ms(value)} (worst {ms(gb(g, f'BM_KeystrokeToVisible/{cues}', 'max'))})", "≤ 40 ms",
                 verdict(value, 40, unit="ms"))
    for cues in (100, 1000, 10000):
        value = gb(g, f"BM_DocumentToScript/{cues}")
        if value is not None:
            page.row(f"Formatted document of {cues:,} cues to a preview script", ms(value), "", "")

    # --- Memory over a long session ---------------------------------------------------------------
    page.section(
        "Memory over a long capture session",
        "`bench/memory_bench.py`: the built app under an Xvfb of its own, a long 320 × 240 clip opened, then "
        "2,000 cues made through the window with keys as a practised hand makes them (`xdotool`: F9, 40 ms, "
        "F10, the text, 40 ms, Enter); VmRSS read 2 s after cue 200 and after the last cue, each once the cue "
        "is in the plain file. The video plays all the while; so in the same run a fresh app plays the same "
        "clip with no cue made (F9 only), read at the same times after playback began: the growth that play "
        "time alone brings.",
        "scripts/own-display.sh /usr/bin/python3 bench/memory_bench.py build/cuewright")
    growth = f.get("session_rss_growth_mb")
    page.row("Resident memory at cue 200", "not measured" if growth is None else
             f"{num(f.get('session_rss_cue200_mb'))} MB", "", "")
    page.row(f"Resident memory at cue {f.get('session_rss_cues', 2000):,}", "not measured" if growth is None else
             f"{num(f.get('session_rss_last_mb'))} MB", "", "")
    page.row("Growth between them", "not measured" if growth is None else f"{num(growth)} MB", "≤ 2 MB",
             verdict(growth, 2, unit="MB"))
    for key, what in (("heap", "the main heap (what the GUI thread allocates: the documents, the preview's index, Qt's)"),
                      ("arenas", "the other threads' malloc arenas (mpv's core thread, its decoding threads, the "
                                 "render thread's subtitle renderer, Qt's X event reader)"),
                      ("rest", "the rest (stacks, mapped files, large blocks)")):
        part = f.get(f"session_{key}_growth_mb")
        if part is not None:
            page.row(f"Of the growth, in {what}", f"{num(part)} MB", "", "")
    played = f.get("playing_rss_growth_mb")
    if played is not None:
        page.row(f"Playing only, no cue made: growth over the same stretch ({num(f.get('session_played_from_s'))} s "
                 f"to {num(f.get('session_played_to_s'))} s after playback began)", f"{num(played)} MB", "", "")
        page.row("Playing only: of it in the main heap, the other threads' arenas, the rest",
                 " / ".join(f"{num(f.get(f'playing_{key}_growth_mb'))} MB" for key in ("heap", "arenas", "rest")),
                 "", "")

    # --- Documents and editing --------------------------------------------------------------------
    page.section(
        "Documents and editing",
        "`build/bench/bench_documents` and `build/bench/bench_editing` (Google Benchmark; the editing one with "
        "the main window on the offscreen platform and a fake player), medians. python3-srt is Debian's "
        "`python3-srt` parsing the same 10,000-cue file (`bench/read_srt_python.py`, median of 5 runs): it "
        "decodes the text and builds one `Subtitle` object (index, start, end, content) per cue; compare it with "
        "continuing a file, which does a comparable whole job. Reading into a document only decodes and splits "
        "lines.",
        "build/bench/bench_documents; build/bench/bench_editing; /usr/bin/python3 bench/read_srt_python.py FILE")
    for cues, target in ((100, None), (1000, None), (10000, 5)):
        value = gb(g, f"BM_CommitCue/{cues}")
        page.row(f"Commit one cue to a {cues:,}-cue document, the GUI thread's part (append both blocks, hand "
                 "both files to the save worker)", ms(value),
                 f"≤ {target} ms" if target else "", verdict(value, target, unit="ms") if target else "")
    page.row("Commit one cue to a 10,000-cue document until both files are on disk",
             ms(gb(g, "BM_CommitCueSaved/10000")), "", "")
    for cues, target in ((100, None), (1000, None), (10000, 200)):
        value = gb(g, f"BM_ContinueFile/{cues}")
        page.row(f"Continue a {cues:,}-cue file: read, strip the markup, count the cues, show the list", ms(value),
                 f"≤ {target} ms" if target else "", verdict(value, target, unit="ms") if target else "")
    page.row("python3-srt: parse the same 10,000-cue file into cue objects", ms(f.get("python3_srt_read_10000_ms")),
             "peer", "")
    page.row("Read a 10,000-cue file into a document (decode, split lines; no cue parsing)",
             ms(gb(g, "BM_ReadSubtitleFile")), "", "")
    for cues, target in ((100, None), (1000, None), (10000, 16)):
        value = gb(g, f"BM_KeystrokeInCueText/{cues}")
        page.row(f"A keystroke in a cue text, {cues:,} cues: the list repainted, the preview's queued work done "
                 "and both files handed to the save worker", ms(value), f"≤ {target} ms" if target else "",
                 verdict(value, target, unit="ms") if target else "")

    # --- Saves on slow storage ------------------------------------------------------------------------
    sync = f.get("slow_sync_ms")
    page.section(
        "Saves on slow storage",
        f"`build/bench/bench_slow_saves` with the slow-sync shim preloaded: every `fsync` and `fdatasync` takes "
        f"{num(sync)} ms longer, as on a slow USB stick or network share. The main window with a fake player on "
        "the offscreen platform, a continued 100-cue file, keys typed at the end of a cue text in the cue list. "
        "One save: a single key until the plain file holds it (the formatted file is written first; median of "
        "5). Then 5 bursts of 10 keys as fast as the window takes them: each key's answer (the handler done "
        "and the list repainted) and the burst's last key until the plain file holds it. A commit into a "
        "10,000-cue document: the GUI thread's part, its saves landing before the next (11 commits).",
        "env LD_PRELOAD=build/libcuewright_slow_sync.so CUEWRIGHT_SLOW_SYNC_MS=300 build/bench/bench_slow_saves")
    one_save = f.get("slow_one_save_ms")
    page.row("One save: a key until the plain file holds it", ms(one_save), "", "")
    answer = f.get("slow_key_answer_max_ms")
    page.row("A key typed while earlier keys are being saved: answered (median, worst of 50)",
             f"{ms(f.get('slow_key_answer_median_ms'))} (worst {ms(answer)})", "≤ 16.7 ms (a frame)",
             verdict(answer, 16.7, unit="ms"))
    last = f.get("slow_last_key_to_file_max_ms")
    page.row("The last of 10 keys until the plain file holds it (median, worst of 5)",
             f"{ms(f.get('slow_last_key_to_file_median_ms'))} (worst {ms(last)})",
             f"≤ one save ({ms(one_save)})", verdict(last, one_save, unit="ms"))
    commit = f.get("slow_commit_10000_gui_max_ms")
    page.row("Commit one cue to a 10,000-cue document, the GUI thread's part (median, worst of 11)",
             f"{ms(f.get('slow_commit_10000_gui_median_ms'))} (worst {ms(commit)})", "≤ 5 ms",
             verdict(commit, 5, unit="ms"))
    page.note("The last key of a burst comes while the first key's formatted file is being synced; the last key's "
              "two files follow it, the formatted one first, as at every change. So the plain file takes the "
              "last key at most one file's sync later than one save: a write under way is never broken off.")

    # --- Player reads and seeks -------------------------------------------------------------------
    page.section(
        "Player reads and seeks",
        "`build/bench/bench_player` (Google Benchmark): the real player, headless, on the generated 30 s test "
        "clip. The reads are what the 1 ms timer makes; the seek is timed from the call until the position "
        "moves past the target (40 seeks back within one 2 s keyframe interval).",
        "build/bench/bench_player --benchmark_format=json")
    for name, label in (("BM_ReadPosition", "Position read (currentPosition)"),
                        ("BM_ReadPositionString", "Position string read")):
        value = gb(g, name, unit="us")
        page.row(label, "not measured" if value is None else f"{num(value)} µs", "≤ 2 µs",
                 verdict(value, 2, unit="µs"))
    seek = next((row for name, row in g.items() if name.startswith("BM_SeekBackInKeyframeInterval")), {})
    page.row("Seek back within a keyframe interval to playing at the target", ms(seek.get("median_ms")) +
             f" (worst {ms(seek.get('max_ms'))})", "≤ 50 ms", verdict(seek.get("median_ms"), 50, unit="ms"))

    # --- The timeline strip -------------------------------------------------------------------------
    page.section(
        "The timeline strip",
        "`build/bench/bench_timeline_cpu` under X: the main window with the real player and video widget, the "
        "30 s test clip opened as the user opens one, then five rounds of 3 s paused and 3 s playing, the strip "
        "shown in one half of each round and hidden in the other (the order alternating), all in one process. "
        "CPU is the process's CPU time over the stretch, in percent of one core. Within noise: the medians differ "
        "by no more than the spread of the hidden runs. `build/bench/bench_timeline` (Google Benchmark, offscreen, fake "
        "player): one paint of the strip as playback moves it on by a column (it paints at most once a frame, "
        "about 18 times a second while playing), the check it makes once a frame when nothing moved, the first "
        "paint after a whole cue list was loaded, and the paint after a keystroke in a cue's text while the list "
        "is edited.",
        "scripts/own-display.sh build/bench/bench_timeline_cpu; build/bench/bench_timeline "
        "--benchmark_format=json")
    strip = f.get("timeline_cpu") or {}
    for state, target in (("paused", None), ("playing", 1.0)):
        shown, hidden = strip.get(f"{state}_strip_shown"), strip.get(f"{state}_strip_hidden")
        page.row(f"Whole program {state}, strip shown", spread(shown, "%"), "", "")
        page.row(f"Whole program {state}, strip hidden", spread(hidden, "%"), "", "")
        difference = None if med(shown) is None or med(hidden) is None else med(shown) - med(hidden)
        limit = target if target else (None if not hidden else hidden["max"] - hidden["min"])
        page.row(f"Strip shown minus hidden, {state}", "not measured" if difference is None else f"{num(difference)} %",
                 f"≤ {target} % of a core" if target else "within noise", verdict(difference, limit, unit="%"))
    for cues in (100, 1000, 10000):
        value = gb(g, f"BM_PaintOneColumnOn/{cues}", unit="us")
        page.row(f"One paint, playback a column on, {cues:,} cues", "not measured" if value is None else
                 f"{num(value)} µs", "", "")
    value = gb(g, "BM_FollowWithNothingMoved", unit="us")
    page.row("The check once a frame, nothing moved", "not measured" if value is None else f"{num(value * 1000)} ns",
             "", "")
    for cues in (100, 1000, 10000):
        page.row(f"First paint after loading a {cues:,}-cue list", ms(gb(g, f"BM_FirstPaintAfterLoad/{cues}")), "", "")
    for cues in (100, 1000, 10000):
        value = gb(g, f"BM_PaintAfterACueTextChanged/{cues}", unit="us")
        page.row(f"Paint after a keystroke in a cue's text, {cues:,} cues", "not measured" if value is None else
                 f"{num(value)} µs", "", "")

    # --- Key press to delivery ----------------------------------------------------------------------
    page.section(
        "Key press to delivery",
        "`build/bench/bench_keys` under X: 300 key presses 30 ms apart (as `xdotool type --delay 30`), sent with "
        "XTest from a connection of their own, timed to their QKeyEvent reaching the cue text box, with the real "
        "window, player and video widget; playing: a 640 × 360 25 fps clip looping between the marks while the "
        "cue is typed. Late: read more than 7.5 ms after the press (xdotool takes back the key binding it made "
        "for a character a few milliseconds after pressing it). A plain Qt line edit alone is the yardstick.",
        "scripts/own-display.sh build/bench/bench_keys")
    for key, what in (("keys_plain_line_edit", "Plain Qt line edit alone (yardstick)"),
                      ("keys_idle", "Cue text box, no video"), ("keys_playing", "Cue text box, playing")):
        r = f.get(key) or {}
        figure = (f"median {num(r.get('median_ms'))} ms, 99th percentile {num(r.get('p99_ms'))} ms, worst "
                  f"{num(r.get('worst_ms'))} ms, {r.get('late', '—')} of {r.get('keys', '—')} late") if r else "not measured"
        page.row(what, figure, "none late" if key != "keys_plain_line_edit" else "yardstick",
                 "" if not r or key == "keys_plain_line_edit" else ("met" if r.get("late") == 0 else "missed"))

    # --- The audio envelope and speech boundaries ------------------------------------------------
    page.section(
        "Audio envelope and speech boundaries",
        "`build/bench/bench_audio`: the envelope of a one-hour video (the noisy spoken track repeated, 48 kHz "
        "stereo AAC at 128 kb/s beside a 1 fps H.264 picture) read by `AudioEnvelope` in a fresh process pinned "
        "to one core, three runs: the time from its making until it is complete, and the growth of the "
        "process's resident memory with the complete envelope held (all of it, and its anonymous part: the "
        "rest is FFmpeg's library code mapped for the first time, which the program shares with the player). "
        "Speech: the boundaries found on each file of the spoken corpus (8 espeak-ng phrases, silences of "
        "0.5–1.5 s, each background 10 dB under the speech) against the true ones from the clean voice; "
        "median and 95th percentile over the 16 starts and ends.",
        "build/bench/bench_audio")
    page.row("One hour's envelope on one core: time to complete", spread(f.get("audio_envelope_hour_s"), "s"),
             "≤ 30 s", verdict(med(f.get("audio_envelope_hour_s")), 30, unit="s"))
    page.row("Memory held with the envelope complete (anonymous)",
             spread(f.get("audio_envelope_hour_held_anonymous_mb"), "MB"), "≤ 10 MB",
             verdict(med(f.get("audio_envelope_hour_held_anonymous_mb")), 10, unit="MB"))
    page.row("Memory held with the envelope complete (all resident memory)",
             spread(f.get("audio_envelope_hour_held_mb"), "MB"), "", "")
    page.row("Peak resident memory while reading", spread(f.get("audio_envelope_hour_peak_mb"), "MB"), "", "")
    targets = {"clean": (30, 80), "noisy": (30, 80)}
    for name, what in (("clean", "the voice alone"), ("noisy", "steady rumble (brown noise)"),
                       ("hiss", "steady white noise"), ("music", "held chords")):
        r = (f.get("speech_boundaries") or {}).get(name)
        if not r:
            page.row(f"Speech boundaries, {what}", "not measured", "", "")
            continue
        found = f"{r.get('stretches_found')} of {r.get('phrases')} phrases found as one stretch each"
        figure = found if r.get("median_ms") is None else (
            f"median {num(r['median_ms'])} ms, 95th percentile {num(r['p95_ms'])} ms, worst "
            f"{num(r['worst_ms'])} ms; {found}")
        limits = targets.get(name)
        met = ""
        if limits:
            met = "not measured" if r.get("median_ms") is None else (
                "met" if r["median_ms"] <= limits[0] and r["p95_ms"] <= limits[1] else "**missed**")
        page.row(f"Speech boundaries, {what}", figure,
                 f"median ≤ {limits[0]} ms, 95th ≤ {limits[1]} ms" if limits else "", met)

    # --- The envelope while the program runs --------------------------------------------------------
    page.section(
        "The envelope while the program runs",
        "`build/bench/bench_audio_in_app`: the main window with the real player, video widget and audio module "
        "under Xvfb, the whole process pinned to one core; the one-hour spoken video opened as the user opens one "
        "and played while its envelope is read (the reading starts once the player has the file open). The longest "
        "gap between two ticks of a 1 ms timer that the benchmark runs on the GUI thread (how long the thread was "
        "held up) from the player having the file open to the envelope's end, and "
        "from the open itself; with `--without-analysis 4.8` the same run without the analysis, measured the same "
        "way for as long. Runs of the two modes interleaved, each a process of its own.",
        "scripts/own-display.sh /usr/bin/python3 bench/audio_in_app.py build/bench/bench_audio_in_app 5")
    runs = f.get("audio_in_app") or {}
    analysed, without = runs.get("analysed") or {}, runs.get("without") or {}
    gap = analysed.get("audio_in_app_longest_tick_gap_once_player_open_ms")
    page.row("Longest tick gap while the analysis runs (from the player having the file open to the envelope's end)",
             spread(gap, "ms"), "≤ 16 ms", verdict(med(gap), 16, unit="ms"))
    page.row("The same stretch without the analysis",
             spread(without.get("audio_in_app_longest_tick_gap_once_player_open_ms"), "ms"), "", "")
    page.row("Longest tick gap from the open to the envelope's end",
             spread(analysed.get("audio_in_app_longest_tick_gap_ms"), "ms"), "", "")
    page.row("The same without the analysis", spread(without.get("audio_in_app_longest_tick_gap_ms"), "ms"), "", "")
    hour = analysed.get("audio_in_app_hour_s")
    page.row("One hour's envelope, from the open until complete, sharing one core with the player",
             spread(hour, "s"), "< 30 s", verdict(med(hour), 30, unit="s"))
    page.row("Growth of resident memory from before the open to the envelope's end",
             spread(analysed.get("audio_in_app_rss_growth_mb"), "MB"), "", "")
    page.row("The same without the analysis", spread(without.get("audio_in_app_rss_growth_mb"), "MB"), "", "")
    page.note("In both modes the longest gap from the open lies in the player's own opening of the file (its "
              "opener thread on the one core), a few ms before it has the file open, where the analysis has not "
              "started yet.")

    load_lines = []
    load_path = os.path.join(folder, "load.txt")
    if os.path.exists(load_path):
        with open(load_path) as f_load:
            load_lines = [line.split(None, 3) for line in f_load if line.strip()]
    header = [
        "# Benchmarks",
        "",
        f"Made by `scripts/bench.sh` on {datetime.date.today().isoformat()}; machine: {machine()}.",
        "Under Xvfb the screen is drawn by the CPU. The machine was shared with other builds and tests while "
        "measured; its load average (1, 5, 15 min) when each stage began:",
        "",
    ]
    header += [f"- {stage.strip()}: {one}, {five}, {fifteen}" for one, five, fifteen, stage in load_lines] or [
        "- not recorded"]
    failed = [f"- **{key.split(': ', 1)[1]} failed** ({value}): its rows show \"not measured\"."
              for key, value in sorted(f.items()) if key.startswith("failed_stage: ")]
    if failed:
        header += ["", "Stages that failed in this run:", ""] + failed
    with open(out, "w") as f_out:
        f_out.write("\n".join(header + page.lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
