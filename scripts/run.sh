#!/usr/bin/env bash
# Installs what is missing, builds the program and its audio module (no tests), and starts Cuewright.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" cuewright cuewright_audio_module
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start Cuewright from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec "$root/build/cuewright" "$@"
