#!/usr/bin/env bash
# Runs every benchmark and writes BENCHMARKS.md. Installs what is missing, peers included.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# Peers measured beside Cuewright, mpv for the playing-CPU comparison, and the font the
# benchmarks' clip writes its frame numbers with.
peers=(mpv aegisub subtitlecomposer gaupol fonts-dejavu-core)
missing=()
for pkg in "${peers[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
"$root/scripts/build.sh"

bin="$root/build/bench"
out="$root/build/bench-results"
rm -rf "$out" && mkdir -p "$out"
python=/usr/bin/python3

# The machine may be shared: the report states its load when each stage began. A stage that
# fails or overruns its time is recorded as failed (its rows show "not measured"); the others
# still run, and `timeout` ends the stage's whole process group, Xvfb and peers included.
stage() {
  local name=$1 limit=$2 result=$3
  shift 3
  echo "$(cut -d' ' -f1-3 /proc/loadavg) $name" >>"$out/load.txt"
  local code=0
  timeout "$limit" "$@" >"$result.part" || code=$?
  if [ "$code" -eq 0 ]; then
    mv "$result.part" "$result"
  else
    echo "{\"failed_stage: $name\": \"exit code $code\"}" >"$result"
  fi
}
# Each display stage on an Xvfb of its own (1280 × 800 × 24), with its own runtime folder.
display=("$root/scripts/own-display.sh")

stage "documents (bench_documents)" 600 "$out/documents.json" \
  env CUEWRIGHT_BENCH_SRT="$out/10000.srt" "$bin/bench_documents" --benchmark_format=json
stage "python3-srt" 120 "$out/python_srt.json" "$python" "$root/bench/read_srt_python.py" "$out/10000.srt"
stage "player (bench_player)" 300 "$out/player.json" "$bin/bench_player" --benchmark_format=json
stage "preview loop on the screen (loop_bench.py)" 300 "$out/loop.json" \
  "${display[@]}" "$python" "$root/bench/loop_bench.py" "$bin/bench_loop"
stage "editing (bench_editing)" 600 "$out/editing.json" "$bin/bench_editing" --benchmark_format=json
stage "saves on slow storage (bench_slow_saves)" 300 "$out/slow_saves.json" \
  env LD_PRELOAD="$root/build/libcuewright_slow_sync.so" CUEWRIGHT_SLOW_SYNC_MS=300 "$bin/bench_slow_saves"
stage "style preview (bench_preview)" 600 "$out/preview.json" "$bin/bench_preview" --benchmark_format=json
stage "app beside the peers (app_bench.py)" 1200 "$out/app.json" \
  "${display[@]}" "$python" "$root/bench/app_bench.py" "$root/build/cuewright"
stage "memory over 2,000 cues (memory_bench.py)" 1500 "$out/memory.json" \
  "${display[@]}" "$python" "$root/bench/memory_bench.py" "$root/build/cuewright"
stage "key press to delivery (bench_keys)" 600 "$out/keys.json" "${display[@]}" "$bin/bench_keys"
stage "audio envelope and speech (bench_audio)" 900 "$out/audio.json" "$bin/bench_audio"
stage "timeline strip (bench_timeline)" 300 "$out/timeline.json" "$bin/bench_timeline" --benchmark_format=json
stage "timeline strip CPU (bench_timeline_cpu)" 300 "$out/timeline_cpu.json" "${display[@]}" "$bin/bench_timeline_cpu"
stage "the envelope while the program runs (bench_audio_in_app)" 900 "$out/audio_in_app.json" \
  "${display[@]}" "$python" "$root/bench/audio_in_app.py" "$bin/bench_audio_in_app" 5
echo "$(cut -d' ' -f1-3 /proc/loadavg) end" >>"$out/load.txt"

"$python" "$root/bench/report.py" "$out" "$root/BENCHMARKS.md"
cat "$root/BENCHMARKS.md"
