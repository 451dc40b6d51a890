#!/usr/bin/env bash
# Runs the core test programs that need neither a display nor a player (capture, style, subtitles),
# and the audio envelope reader on one clip, under valgrind's memcheck on the normal build in build/:
# any read of uninitialised memory, invalid access or failed test exits non-zero. Leaks are left to
# LeakSanitizer in scripts/sanitize.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
# Code that PCRE2 compiles for QRegularExpression reads whole 16-byte blocks past a string's end,
# which valgrind reports but cannot be a fault; the interpreter matches the same.
export QT_ENABLE_REGEXP_JIT=0

status=0
for suite in capture style subtitles; do
  echo "== memcheck: $suite"
  valgrind -q --error-exitcode=1 --track-origins=yes --leak-check=no --num-callers=30 \
    --suppressions="$root/scripts/valgrind.supp" \
    "$root/build/tests/$suite/${suite}_tests" --gtest_brief=1 || status=1
done
# The sound track's reader on one short clip: it runs on FFmpeg's structures, where a field left
# uninitialised crashes only now and then (a freed garbage pointer at an open).
echo "== memcheck: the audio envelope reader"
valgrind -q --error-exitcode=1 --track-origins=yes --leak-check=no --num-callers=30 \
  --suppressions="$root/scripts/valgrind.supp" "$root/build/tests/audio/audio_tests" --gtest_brief=1 \
  --gtest_filter='AudioEnvelopeTest.ASoundTrackThatStartsLate*' || status=1
exit $status
