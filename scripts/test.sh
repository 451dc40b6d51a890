#!/usr/bin/env bash
# test.sh [--quick] [CTEST ARGS...]: installs what is missing, builds, and runs every test; exits
# non-zero on any failure. The tests run on an Xvfb of their own, never on the session's display, and
# nothing they started outlives the run. --quick, for the edit-test loop, leaves out the soak test and
# the hygiene builds (sanitizers, memcheck, fuzzing); CI runs the full command.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
[ "${1:-}" != --quick ] || quick=1
status=0
# Runs one job whatever the outcome of the others, and says how long it took.
job() {
  local start=$SECONDS
  "$@" || status=1
  echo "== ${1##*/} took $((SECONDS - start)) s"
}

if [ -z "${DISPLAY:-}" ] || [ "${CUEWRIGHT_OWN_DISPLAY:-}" != "$DISPLAY" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
  echo "== build took $SECONDS s"
  job "$root/scripts/format-check.sh"
  job "$root/scripts/include-check.sh"
  # What a desktop installs: the package, built and unpacked into a temporary folder, nothing installed.
  job "$root/scripts/desktop-check.sh"
  # The rest runs again in this script on a display of its own that ends with it, the status carried on.
  CUEWRIGHT_TEST_STATUS=$status exec "$root/scripts/own-display.sh" "$0" "$@"
fi
status=${CUEWRIGHT_TEST_STATUS:-0}
[ "$quick" = 0 ] || { shift; set -- -LE soak "$@"; }

job ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j "$(nproc)" "$@"

# Hygiene, after the main run and whatever its outcome: every suite but the end-to-end ones under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core suites under valgrind, then the fuzz
# targets for about a minute. --quick (or CUEWRIGHT_HYGIENE=0) skips them.
if [ "$quick" = 0 ] && [ "${CUEWRIGHT_HYGIENE:-1}" != 0 ]; then
  job "$root/scripts/sanitize.sh"
  job "$root/scripts/memcheck.sh"
  job "$root/scripts/tsan.sh"  # the player, video widget, audio and window suites under ThreadSanitizer
  job "$root/scripts/fuzz.sh"
fi
exit $status
