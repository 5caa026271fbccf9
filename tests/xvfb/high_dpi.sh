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

KESTRANE_TRACE=1 "$work/kestrane" 2>"$work/trace" &
app=$!
caption="Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
window_id() {
  kill -0 "$app" 2>/dev/null || fail "the calculator exited before its window appeared"
  id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$caption\"" | awk '{print $1}' | head -n 1 || true)
  [ -n "$id" ]
}
wait_until 60 window_id || fail "no window titled \"$caption\" within 60 s"
size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
# The design's area is 8685 x 4935 twips: 579 x 329 pixels at 96 dpi, twice that here, below
# the menu bar, whose place the program's trace gives (in pixels at 96 dpi) once the window is
# painted.
menu_placed() { grep -q " place MenuBar " "$work/trace"; }
wait_until 60 menu_placed || fail "no menu bar painted"
bar=$(awk '$3 == "place" && $4 == "MenuBar" { print $8; exit }' "$work/trace")
echo "window: $size device pixels, menu bar $bar"
[ "$bar" -gt 0 ] || fail "the menu bar has no height"
[ "$size" = "1158x$((658 + 2 * bar))" ] ||
  fail "the window is $size device pixels, not 1158x$((658 + 2 * bar))"

"$qt_tests" CalculatorWindowTest everyControlStandsWhereItsTwipsPutIt
"$qt_tests" CaptionsFitTest
