"""bench_audio_in_app with and without the analysis, interleaved, each run a process of its own on the
display this script runs on: the figures of each mode as median (min–max) over the runs, one line of JSON.

Usage: audio_in_app.py BENCH_AUDIO_IN_APP [ROUNDS]"""

import json
import subprocess
import sys

from app_bench import summarise

# As long as the analysed run's envelope takes, or a little more, so both modes measure the same stretch.
WITHOUT_SECONDS = "4.8"
KEYS = ("audio_in_app_hour_s", "audio_in_app_longest_tick_gap_ms", "audio_in_app_longest_tick_gap_once_player_open_ms",
        "audio_in_app_rss_growth_mb", "audio_in_app_envelope_mb")


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        return {"error": (done.stderr.strip().splitlines() or [f"exit code {done.returncode}"])[-1]}
    return json.loads(done.stdout.strip().splitlines()[-1])


def main(bench, rounds):
    analysed, without = [], []
    for _ in range(rounds):
        analysed.append(run([bench]))
        without.append(run([bench, "--without-analysis", WITHOUT_SECONDS]))
    result = {"audio_in_app": {"analysed": {key: summarise(analysed, key) for key in KEYS},
                               "without": {key: summarise(without, key) for key in KEYS}}}
    print(json.dumps(result))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5)
