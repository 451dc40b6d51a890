#!/usr/bin/python3
"""Reads SRT files with python3-srt and prints each file's cue count, one line per file.

With paths as arguments: exits 1 at the first file that is not valid UTF-8 or not an SRT
document whose cues are numbered 1, 2, 3, ... With no arguments: reads one path per line
from stdin and answers each at once, "error: ..." for a file that fails, so one process can
check many files.
"""
import sys

import srt


def count_cues(path):
    with open(path, encoding="utf-8", errors="strict", newline="") as f:
        text = f.read()
    count = 0
    for count, cue in enumerate(srt.parse(text), start=1):
        if cue.index != count:
            raise ValueError(f"cue {count} is numbered {cue.index}")
    return count


def main():
    if len(sys.argv) > 1:
        for path in sys.argv[1:]:
            try:
                print(count_cues(path))
            except (OSError, ValueError, srt.SRTParseError) as error:
                print(f"{path}: {error}", file=sys.stderr)
                return 1
        return 0
    for line in sys.stdin:
        path = line.rstrip("\n")
        try:
            print(count_cues(path), flush=True)
        except (OSError, ValueError, srt.SRTParseError) as error:
            print(f"error: {error}".replace("\n", " "), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
