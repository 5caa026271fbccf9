#!/usr/bin/env bash
# Starts the real calculator on a private X server and waits for its window to appear with
# its caption; saves a screenshot beside the build when ImageMagick is there.
# Usage: start_window.sh KESTRANE_BINARY SCREENSHOT.png
set -euo pipefail
binary="$1"
shot="$2"
work=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
source "$(dirname "$0")/x_server.sh"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  stop_x_server
  wait 2>/dev/null || true
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

# A program directory of its own, holding a valid configuration file (no restore box).
cp "$binary" "$work/kestrane"
printf '"NEC",0,24,7,.1\r\n' > "$work/KT32.ini"

start_x_server

XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb KESTRANE_TRACE=1 "$work/kestrane" 2>"$work/trace" &
app=$!
caption="Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
window_up() {
  kill -0 "$app" 2>/dev/null || { echo "the calculator exited before its window appeared"; exit 1; }
  xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\""
}
wait_until 60 window_up || { echo "no window titled \"$caption\" within 60 s"; exit 1; }
# The picture once the results are painted (a number in the voltage drop).
results() { grep -qE "^kestrane-trace [0-9]+ label VDL [0-9]" "$work/trace"; }
wait_until 60 results || { echo "no results painted within 60 s"; exit 1; }
if command -v import >/dev/null; then import -window root "$shot"; fi
kill -0 "$app"  # still running
echo "window up: $caption"
