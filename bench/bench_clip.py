"""The benchmarks' video: 640 x 360 at 25 fps with a sine tone, a keyframe every 2 s, moving
content (testsrc2), the frame number written large, and the frame number as a strip of eleven
boxes across the middle of the picture: bit k of the number is box 2k white and box 2k + 1
black, or the other way round, so a camera reading the screen can check every box pair."""

import subprocess

WIDTH, HEIGHT, RATE, GOP = 640, 360, 25, 50
BITS, BOX, STRIP_TOP, STRIP_HEIGHT = 11, 29, 160, 40
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def _strip():
    boxes = [f"drawbox=x=0:y={STRIP_TOP}:w={WIDTH}:h={STRIP_HEIGHT}:color=black:t=fill"]
    for k in range(BITS):
        for offset, value in ((0, 1), (BOX, 0)):
            boxes.append(f"drawbox=x={2 * k * BOX + offset}:y={STRIP_TOP}:w={BOX}:h={STRIP_HEIGHT}:color=white:"
                         f"t=fill:enable='eq(mod(floor(n/{2 ** k}),2),{value})'")
    return ",".join(boxes)


def make_counter_clip(path, seconds):
    if seconds * RATE > 2 ** BITS:
        raise ValueError(f"{BITS} bits number only {2 ** BITS} frames")
    picture = (f"testsrc2=size={WIDTH}x{HEIGHT}:rate={RATE}:duration={seconds},{_strip()},"
               f"drawtext=fontfile={FONT}:text='%{{frame_num}}':x=20:y=260:fontsize=64:fontcolor=white:"
               "box=1:boxcolor=black")
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", picture, "-f", "lavfi", "-i",
                    f"sine=frequency=440:duration={seconds}", "-c:v", "libx264", "-g", str(GOP), "-keyint_min",
                    str(GOP), "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path],
                   check=True)


def box_centres(video_width, video_height):
    """Where the centres of the strip's boxes fall in a widget of this size, from its left edge
    (the picture is scaled to fit and centred), and the row of the strip's middle from its top."""
    scale = min(video_width / WIDTH, video_height / HEIGHT)
    row = video_height / 2 + (STRIP_TOP + STRIP_HEIGHT / 2 - HEIGHT / 2) * scale
    xs = [video_width / 2 + (i * BOX + BOX / 2 - WIDTH / 2) * scale for i in range(2 * BITS)]
    return xs, row


def read_frame_number(row, xs):
    """The frame number a row of grey pixels across the strip shows, or None if a box pair
    does not read as one white and one black box."""
    number = 0
    for k in range(BITS):
        bit, complement = row[round(xs[2 * k])] > 128, row[round(xs[2 * k + 1])] > 128
        if bit == complement:
            return None
        number |= bit << k
    return number
