#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure. Everything runs
# on an Xvfb of its own, never on the session's display, and nothing it started outlives it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
[ -n "${DISPLAY:-}" ] && [ "${CUEWRIGHT_OWN_DISPLAY:-}" = "$DISPLAY" ] || exec "$root/scripts/own-display.sh" "$0" "$@"
"$root/scripts/build.sh"

status=0
ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j "$(nproc)" "$@" || status=1

# Hygiene, after the main run and whatever its outcome: every suite but the end-to-end ones under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core suites under valgrind, then the fuzz
# targets for about a minute. CUEWRIGHT_HYGIENE=0 skips them for a quick local run.
if [ "${CUEWRIGHT_HYGIENE:-1}" != 0 ]; then
  "$root/scripts/sanitize.sh" || status=1
  "$root/scripts/memcheck.sh" || status=1
  "$root/scripts/fuzz.sh" || status=1
fi
exit $status
