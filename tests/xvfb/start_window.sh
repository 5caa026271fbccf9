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

XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$work/kestrane" &
app=$!
caption="Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
for _ in $(seq 100); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\""; then
    sleep 0.3  # the first ticks fill the results
    if command -v import >/dev/null; then import -window root "$shot"; fi
    kill -0 "$app"  # still running
    echo "window up: $caption"
    exit 0
  fi
  kill -0 "$app" 2>/dev/null || { echo "the calculator exited before its window appeared"; exit 1; }
  sleep 0.1
done
echo "no window titled \"$caption\" within 10 s"
exit 1
