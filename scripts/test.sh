#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
run=(ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@")
status=0
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s '-screen 0 1280x800x24' "${run[@]}" || status=1
else
  "${run[@]}" || status=1
fi

# What a desktop installs: the installed files validated, the Debian package installed, started, removed.
"$root/scripts/desktop-check.sh" || status=1

# Hygiene, after the main run and whatever its outcome: the core suites under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the fuzz targets for about a minute. CUEWRIGHT_HYGIENE=0
# skips both for a quick local run.
if [ "${CUEWRIGHT_HYGIENE:-1}" != 0 ]; then
  "$root/scripts/sanitize.sh" || status=1
  "$root/scripts/fuzz.sh" || status=1
fi
exit $status
