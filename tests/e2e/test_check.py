"""cuewright --check end to end: the built program over a file that breaks each rule once and over a
clean one; the profile from the command line or the settings; the exit status for each outcome."""

import os
import subprocess
import sys
import tempfile

import cuewright_e2e as e2e


def srt(cues):
    return "".join(f"{n}\r\n{times}\r\n" + "".join(line + "\r\n" for line in lines) + "\r\n"
                   for n, (times, lines) in enumerate(cues, 1)).encode("utf-8")


# At 23.976 frames a second, the rate assumed without a video; frames counted by hand.
BROKEN = [
    ("00:00:01,000 --> 00:00:01,500", ["好"]),                 # 12 frames, at least 20
    ("00:00:03,000 --> 00:00:11,000", ["好"]),                 # 8 s
    ("00:00:11,040 --> 00:00:13,000", ["好"]),                 # 1 frame after the cue before
    ("00:00:13,200 --> 00:00:15,000", ["好"]),                 # 4 frames after it
    ("00:00:20,000 --> 00:00:21,000", ["一二三四五六七八九十"]),  # 10 characters in a second
    ("00:00:25,000 --> 00:00:29,000", ["一二三四五六七八九十一二三四五六七"]),
    ("00:00:31,000 --> 00:00:33,000", ["一", "二", "三"]),
    ("00:00:35 --> 00:00:36", ["好"]),
]
EXPECTED = [
    "第 1 条：时长过短：0.500 秒（12 帧），至少 20 帧",
    "第 2 条：时长过长：8.000 秒，至多 7.000 秒",
    "第 3 条：间隔过短：与上一条相隔 1 帧，至少 2 帧",
    "第 4 条：间隔应缩短：与上一条相隔 4 帧，3–12 帧的间隔应缩为 2 帧",
    "第 5 条：阅读速度过快：每秒 10.0 字，至多 9.0",
    "第 6 条：行过长：第 1 行 17.0 字，至多 16 字",
    "第 7 条：行数过多：3 行，至多 2 行",
    "第 8 条：时间行：无法读取时间",
]
CLEAN = [
    ("00:00:01,000 --> 00:00:02,000", ["你好，", "Hello world!"]),
    ("00:00:02,084 --> 00:00:09,000", ["好"]),  # 2 frames after the cue before, 6.9 s
    ("00:00:20,000 --> 00:00:21,000", ["一二三四五六七八九"]),
]


# A clip at 25 frames a second with a hard cut at frame 50 (2 s): cue 1 ends a frame before it, cue 2
# starts 3 frames after it, 4 frames after cue 1.
VIDEO_BROKEN = [("00:00:00,500 --> 00:00:01,960", ["好"]), ("00:00:02,120 --> 00:00:03,500", ["好"])]
VIDEO_EXPECTED = [
    "第 1 条：出点靠近镜头切换：出点 1.960 应在镜头切换前 2 帧（1.920）",
    "第 2 条：间隔应缩短：与上一条相隔 4 帧，3–12 帧的间隔应缩为 2 帧",
    "第 2 条：入点靠近镜头切换：入点 2.120 在镜头切换后 3 帧，应在切换上（2.000）",
]
VIDEO_CLEAN = [("00:00:00,500 --> 00:00:01,920", ["好"]), ("00:00:02,000 --> 00:00:03,500", ["好"])]


def check(binary, env, *args):
    done = subprocess.run([binary, "--check", *args], env=env, capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode("utf-8").splitlines(), done.stderr.decode("utf-8")


def main(binary):
    work = tempfile.mkdtemp(prefix="cuewright-check-")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_CACHE_HOME=os.path.join(work, "cache"), LC_ALL="C.UTF-8")
    env.pop("DISPLAY", None)  # the check needs no display
    env.pop("WAYLAND_DISPLAY", None)
    broken, clean = os.path.join(work, "broken.srt"), os.path.join(work, "clean.srt")
    with open(broken, "wb") as f:
        f.write(srt(BROKEN))
    with open(clean, "wb") as f:
        f.write(srt(CLEAN))

    status, lines, _ = check(binary, env, broken, "--profile", "netflix-zh-hans")
    assert (status, lines) == (1, EXPECTED), (status, lines)
    status, lines, _ = check(binary, env, clean, "--profile", "netflix-zh-hans")
    assert (status, lines) == (0, []), (status, lines)
    # The English limits pass the Chinese lines that break the Chinese ones.
    status, lines, _ = check(binary, env, broken, "--profile", "netflix-en")
    assert lines == [line for line in EXPECTED if "第 5 条" not in line and "第 6 条" not in line], lines

    # Without --profile, the one in the settings; with none there, nothing to check against.
    status, lines, error = check(binary, env, broken)
    assert status == 2 and not lines and "--profile" in error, (status, lines, error)
    os.makedirs(os.path.join(work, "config", "Cuewright"))
    with open(os.path.join(work, "config", "Cuewright", "Cuewright.conf"), "w") as f:
        f.write("[General]\nsrtTimingProfile=netflix-zh-hant\n")
    status, lines, _ = check(binary, env, broken)
    assert (status, lines) == (1, EXPECTED), (status, lines)

    status, lines, error = check(binary, env, os.path.join(work, "missing.srt"))
    assert status == 2 and not lines and "missing.srt" in error, (status, lines, error)
    status, lines, error = check(binary, env, broken, "--profile", "netflix-xx")
    assert status == 2 and not lines and "netflix-xx" in error, (status, lines, error)

    # With the video: its frame rate and its shot changes, found now and kept in the cache.
    video = os.path.join(work, "cut.mp4")
    e2e.make_cut_clip(video)
    for cues, expected in ((VIDEO_BROKEN, VIDEO_EXPECTED), (VIDEO_CLEAN, [])):
        with open(broken, "wb") as f:
            f.write(srt(cues))
        status, lines, error = check(binary, env, broken, "--video", video, "--profile", "netflix-zh-hans")
        assert (status, lines) == (1 if expected else 0, expected), (status, lines, error)
    assert os.listdir(os.path.join(work, "cache", "Cuewright")), "the shot changes are kept"
    status, lines, error = check(binary, env, broken, "--video", clean, "--profile", "netflix-zh-hans")
    assert status == 2 and not lines and "clean.srt" in error, (status, lines, error)
    print("check: ok")


if __name__ == "__main__":
    main(sys.argv[1])
