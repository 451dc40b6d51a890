#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure. Everything runs
# on an Xvfb of its own, never on the session's display, and nothing it started outlives it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
[ -n "${DISPLAY:-}" ] && [ "${CUEWRIGHT_OWN_DISPLAY:-}" = "$DISPLAY" ] || exec "$root/scripts/own-display.sh" "$0" "$@"
"$root/scripts/build.sh"
echo "== build took $SECONDS s"

status=0
# Runs one job whatever the outcome of the others, and says how long it took.
job() {
  local start=$SECONDS
  "$@" || status=1
  echo "== ${1##*/} took $((SECONDS - start)) s"
}
job ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j "$(nproc)" "$@"

# Hygiene, after the main run and whatever its outcome: every suite but the end-to-end ones under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core suites under valgrind, then the fuzz
# targets for about a minute. CUEWRIGHT_HYGIENE=0 skips them for a quick local run.
if [ "${CUEWRIGHT_HYGIENE:-1}" != 0 ]; then
  job "$root/scripts/sanitize.sh"
  job "$root/scripts/memcheck.sh"
  job "$root/scripts/fuzz.sh"
fi
exit $status
