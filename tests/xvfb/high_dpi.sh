#!/usr/bin/env bash
# The calculator on a high-DPI X server (Xvfb at 192 dpi with Xft.dpi 192, as a desktop sets
# it): the window comes up at twice its size in device pixels, every control stands where its
# twips put it, and no caption, frame title or hint is cut off.
# Usage: high_dpi.sh KESTRANE_BINARY QT_TESTS_BINARY
set -euo pipefail
binary="$1"
qt_tests="$2"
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
fail() { echo "FAILED: $*"; exit 1; }

cp "$binary" "$work/kestrane"
printf '"NEC",0,24,7,.1\r\n' > "$work/KT32.ini"

start_x_server -screen 0 2560x1600x24 -dpi 192
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb
# What a desktop session puts into the X resources for a 200 % screen.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"

"$work/kestrane" &
app=$!
caption="Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
window_id() {
  kill -0 "$app" 2>/dev/null || fail "the calculator exited before its window appeared"
  id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$caption\"" | awk '{print $1}' | head -n 1 || true)
  [ -n "$id" ]
}
wait_until 60 window_id || fail "no window titled \"$caption\" within 60 s"
size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
# The client area is 8685 x 4935 twips: 579 x 329 pixels at 96 dpi, twice that here.
echo "window: $size device pixels"
[ "$size" = "1158x658" ] || fail "the window is $size device pixels, not 1158x658"

"$qt_tests" CalculatorWindowTest everyControlStandsWhereItsTwipsPutIt
"$qt_tests" CaptionsFitTest
