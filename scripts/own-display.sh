#!/usr/bin/env bash
# own-display.sh COMMAND [ARGS...]: runs COMMAND on an Xvfb of its own, never on the session's display
# (the tests grab F7-F10 and type). Exits with COMMAND's status; when it ends, however it ends
# (interrupted or killed with a catchable signal included), Xvfb and every process COMMAND started are gone.
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/cuewright-display.XXXXXX")
xvfb='' group=''

stop() {
  # The command runs in a session of its own; TERM its whole process group, then KILL what is left.
  if [ -n "$group" ]; then
    kill -TERM -- "-$group" 2>/dev/null || true
    for _ in {1..50}; do kill -0 -- "-$group" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$group" 2>/dev/null || true
  fi
  if [ -n "$xvfb" ]; then
    kill -TERM "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie in its file whatever the display number; clients need theirs under :N.
cookie=$(mcookie)
: >"$dir/server"; : >"$dir/client"
xauth -q -f "$dir/server" add :0 . "$cookie"
mkfifo "$dir/number"
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$dir/server" -screen 0 1280x800x24 \
  3>"$dir/number" </dev/null >"$dir/log" 2>&1 &
xvfb=$!
# Xvfb writes its display number once it accepts clients; end of file means it failed to start.
if ! read -r number <"$dir/number"; then
  echo "Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi

export DISPLAY=":$number" XAUTHORITY="$dir/client"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
# Tells scripts started under it that they already have a display of their own.
export CUEWRIGHT_OWN_DISPLAY="$DISPLAY"
unset WAYLAND_DISPLAY
# Temporary files go with the rest, even those of a test killed before it could clean up.
export TMPDIR="$dir/tmp"
mkdir "$TMPDIR"
export QT_QPA_PLATFORM=xcb  # even when the session asks Qt for Wayland
# The program runs once per user and keeps its lock in the runtime folder: one of the display's own, so a
# program the user runs, or another display's tests, never stand in for the one under test.
export XDG_RUNTIME_DIR="$dir/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# setsid: the command and its children form one process group that stop() can end together. A script's
# background child leads no group, so setsid needs no fork and its pid is the new group's id.
setsid "$@" </dev/null &
group=$!
status=0
wait "$group" || status=$?
exit $status
