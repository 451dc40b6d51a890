#!/usr/bin/env bash
# Builds the core and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the suites that need no display: capture, style, subtitles and the
# fault tests (their mounts and the headless player included). Any sanitizer report ends its
# test with a failure, so this exits non-zero on any report or failed test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUEWRIGHT_SANITIZE=ON \
  -DCUEWRIGHT_BENCHMARKS=OFF >/dev/null
# Everything is built, so any test program in the suites' folders is there to run.
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Widget tests use the offscreen platform, so no X server is needed.
unset DISPLAY WAYLAND_DISPLAY

status=0
for suite in capture style subtitles faults; do
  echo "== sanitized: $suite"
  ctest --test-dir "$build/tests/$suite" --output-on-failure --timeout 600 -j "$(nproc)" || status=1
done
exit $status
