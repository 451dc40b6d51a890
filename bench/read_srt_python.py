"""Times Debian's python3-srt reading the same 10,000-cue file (median of 5 runs, ms)."""

import statistics
import sys
import time

import srt


def main(path):
    times = []
    for _ in range(5):
        began = time.perf_counter()
        with open(path, encoding="utf-8") as f:
            cues = list(srt.parse(f.read()))
        times.append((time.perf_counter() - began) * 1000)
    print(f'{{"python3_srt_read_10000_ms": {statistics.median(times):.2f}, "cues": {len(cues)}}}')


if __name__ == "__main__":
    main(sys.argv[1])
