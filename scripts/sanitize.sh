#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# every suite but the end-to-end ones: the core (capture, style, subtitles, the fault tests with their
# mounts and headless player) and the app, player and hot-key suites, on an Xvfb of its own. Any
# sanitizer report ends its test with a failure, so this exits non-zero on any report or failed test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"
"$root/scripts/install-deps.sh"
if [ -z "${DISPLAY:-}" ] || [ "${CUEWRIGHT_OWN_DISPLAY:-}" != "$DISPLAY" ]; then
  exec "$root/scripts/own-display.sh" "$0" "$@"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUEWRIGHT_SANITIZE=ON \
  -DCUEWRIGHT_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
# The end-to-end tests drive the app for minutes by keys; sanitized, they would take far longer.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" -LE e2e "$@"
