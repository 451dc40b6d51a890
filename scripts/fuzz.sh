#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (address and undefined-behaviour
# sanitizers on) and runs each from its seed corpus in fuzz/corpus/ for an equal share of
# FUZZ_SECONDS (60 by default). Exits non-zero on any crash, failed check or sanitizer report;
# the input that caused it is kept in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCUEWRIGHT_FUZZ=ON -DCUEWRIGHT_TESTS=OFF -DCUEWRIGHT_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzzers

targets=(subtitle_reader time_code style_from_document restyle reopen_text cue_model preview_event)
seconds=$(( ${FUZZ_SECONDS:-60} / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/artifacts"

status=0
for target in "${targets[@]}"; do
  # New inputs go to the first folder, so the seeds in the repository stay as they are.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -dict="$root/fuzz/markup.dict" -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      "$corpus" "$root/fuzz/corpus/$target" >"$build/fuzz_$target.log" 2>&1; then
    echo "fuzz_$target failed; the end of its log ($build/fuzz_$target.log):" >&2
    tail -n 40 "$build/fuzz_$target.log" >&2
    status=1
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$build/fuzz_$target.log" || true
  fi
done
exit $status
