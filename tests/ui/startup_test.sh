#!/usr/bin/env bash
# Starts the real program on a virtual X display with Qt's default platform
# (xcb), waits for its main window "Morvane", leaves through File > Exit by
# keyboard, and expects exit status 0. Proves that the installed packages
# are enough to run Morvane on a desktop.
#
# Usage: startup_test.sh PATH_TO_MORVANE
set -euo pipefail
# shellcheck source=../../scripts/virtual_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual_display.sh"

binary=${1:?usage: startup_test.sh PATH_TO_MORVANE}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: the start-up test needs $tool (Debian packages xvfb and xdotool)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if ! morvane_start_xvfb "$work"; then
  echo "FAIL: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

# Kept work goes to a state folder of its own, never the user's.
export XDG_STATE_HOME=$work/state
timeout 30 "$binary" >"$work/morvane.log" 2>&1 &
app_pid=$!

if ! window=$(timeout 20 xdotool search --sync --name '^Morvane$' | head -n1) ||
   [[ -z $window ]]; then
  echo "FAIL: no window titled \"Morvane\" appeared" >&2
  cat "$work/morvane.log" >&2
  exit 1
fi
echo "Morvane's main window is up on $DISPLAY (window $window)"

# Without a window manager nothing sends the close request, so leave the way
# a keyboard user does: Alt opens the menu bar, Return the File menu, Up
# wraps to Exit, Return chooses it. Menus open asynchronously: pause between
# keys, and start over if the program is still there.
for attempt in 1 2 3; do
  kill -0 "$app_pid" 2>/dev/null || break
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  for key in Escape Escape alt Return Up Return; do
    xdotool key "$key" 2>/dev/null || true
    sleep 0.4
  done
  for _ in $(seq 20); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.25
  done
  echo "exit by keyboard, attempt $attempt"
done

status=0
wait "$app_pid" || status=$?
app_pid=
if [[ $status -eq 124 ]]; then
  echo "FAIL: Morvane did not end within 30 seconds" >&2
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "FAIL: Morvane ended with status $status" >&2
  cat "$work/morvane.log" >&2
  exit 1
fi
echo "PASS: Morvane started on the xcb platform and ended with status 0"
