#!/usr/bin/env bash
# Builds the player, video widget, audio and window suites with ThreadSanitizer into build-tsan/ (only
# those targets) and runs them on an Xvfb of their own. Any race report fails its suite, so this exits
# non-zero on any report or failed test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-tsan"
"$root/scripts/install-deps.sh"
if [ -z "${DISPLAY:-}" ] || [ "${CUEWRIGHT_OWN_DISPLAY:-}" != "$DISPLAY" ]; then
  exec "$root/scripts/own-display.sh" "$0" "$@"
fi

suites=(player/player_tests player/player_widget_tests audio/audio_tests app/app_tests)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUEWRIGHT_TSAN=ON \
  -DCUEWRIGHT_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${suites[@]##*/}" cuewright_audio_module

# What the uninstrumented libraries need, one reason each:
# - libmpv, FFmpeg, Qt, Mesa: their own loads and stores are invisible to ThreadSanitizer, yet the
#   interceptors they call (memcpy, free, strlen) would be reported against memory they order with atomics
#   it cannot see: ignore_noninstrumented_modules checks interceptors only when our code calls them.
# - Qt's event queue, which orders a queued call after the thread that queued it, is as invisible: the
#   render thread declares that hand-over (common/HandOver.h) instead of a suppression hiding its calls.
# - the suites start ffmpeg and python through QProcess once threads run, and the child execs at once:
#   die_after_fork=0.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1:die_after_fork=0:second_deadlock_stack=1"
status=0
for suite in "${suites[@]}"; do
  echo "== ${suite##*/} under ThreadSanitizer"
  "$build/tests/$suite" --gtest_brief=1 "$@" || status=1
done
exit $status
