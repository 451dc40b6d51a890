#!/usr/bin/env bash
# Runs every benchmark and writes BENCHMARKS.md. Installs what is missing, peers included.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# Peers measured beside Cuewright, and mpv for the playing-CPU comparison.
peers=(mpv aegisub subtitlecomposer gaupol)
missing=()
for pkg in "${peers[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
"$root/scripts/build.sh"

bin="$root/build/bench"
out="$root/build/bench-results"
rm -rf "$out" && mkdir -p "$out"
python=/usr/bin/python3

# The machine may be shared: the report states its load when each stage began.
stage() { echo "$(cut -d' ' -f1-3 /proc/loadavg) $1" >>"$out/load.txt"; }
display=(xvfb-run -a -s '-screen 0 1280x800x24')

stage "documents (bench_documents, python3-srt)"
CUEWRIGHT_BENCH_SRT="$out/10000.srt" "$bin/bench_documents" --benchmark_format=json >"$out/documents.json"
"$python" "$root/bench/read_srt_python.py" "$out/10000.srt" >"$out/python_srt.json"
stage "player (bench_player)"
"$bin/bench_player" --benchmark_format=json >"$out/player.json"
stage "preview loop on the screen (loop_bench.py)"
"${display[@]}" "$python" "$root/bench/loop_bench.py" "$bin/bench_loop" >"$out/loop.json"
stage "editing (bench_editing)"
"$bin/bench_editing" --benchmark_format=json >"$out/editing.json"
stage "style preview (bench_preview)"
"$bin/bench_preview" --benchmark_format=json >"$out/preview.json"
stage "app beside the peers (app_bench.py)"
"${display[@]}" "$python" "$root/bench/app_bench.py" "$root/build/cuewright" >"$out/app.json"
stage "end"

"$python" "$root/bench/report.py" "$out" "$root/BENCHMARKS.md"
cat "$root/BENCHMARKS.md"
