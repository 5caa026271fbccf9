#!/usr/bin/env bash
# The calculator under a real window manager (openbox on a private X server): its window allows
# minimising and closing but neither resizing nor maximising; minimised, it takes its open
# companion window (About) with it, and both come back together.
# Usage: window_manager.sh KESTRANE_BINARY
# Exits 77 (skipped) when openbox or xdotool is missing.
set -euo pipefail
binary="$1"
for tool in openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool not installed"; exit 77; }
done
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

start_x_server
HOME=$work start_window_manager

# The trace marks give the places of the widgets in their window.
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb KESTRANE_TRACE=1 "$work/kestrane" 2>"$work/trace" &
app=$!

# Waits for a mapped window whose title is exactly $1; prints its id.
window_titled() {
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      echo "$id"
      return 0
    done
    kill -0 "$app" 2>/dev/null || fail "the calculator exited"
    sleep 0.1
  done
  fail "no window titled \"$1\" within 60 s"
}
# The property $2 of window $1 as one line.
property() { xprop -id "$1" "$2" 2>/dev/null | tr -d '\n'; }
hidden() { property "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
wait_for() { wait_until 30 "$@"; }  # a command that should come true

calc=$(window_titled "Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz")
actions=$(property "$calc" _NET_WM_ALLOWED_ACTIONS)
echo "calculator allows: ${actions#*= }"
for wanted in MINIMIZE CLOSE MOVE; do
  grep -q "_NET_WM_ACTION_$wanted\b" <<<"$actions" || fail "the window cannot $wanted"
done
for unwanted in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  grep -q "_NET_WM_ACTION_$unwanted\b" <<<"$actions" && fail "the window allows $unwanted"
done

# About, opened by a click on its button, belongs to the calculator.
wait_for grep -q " place CmdAbout " "$work/trace" || fail "no place of CmdAbout"
read -r x y w h < <(awk '$3 == "place" && $4 == "CmdAbout" { print $5, $6, $7, $8; exit }' \
  "$work/trace")
xdotool mousemove --window "$calc" $((x + w / 2)) $((y + h / 2)) click 1
about=$(window_titled "About Kestrane")
property "$about" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$calc")" ||
  fail "About is not transient for the calculator: $(property "$about" WM_TRANSIENT_FOR)"
about_actions=$(property "$about" _NET_WM_ALLOWED_ACTIONS)
grep -q "_NET_WM_ACTION_RESIZE\b" <<<"$about_actions" && fail "About can be resized"

# Minimised, the calculator takes About along; restored, both are back.
hidden "$calc" && fail "the calculator starts minimised"
hidden "$about" && fail "About opened minimised"
xdotool windowminimize "$calc"
wait_for hidden "$calc" || fail "the calculator did not minimise"
wait_for hidden "$about" || fail "About stayed on the screen while the calculator was minimised"
xdotool windowactivate "$calc"
wait_for eval '! hidden "$calc"' || fail "the calculator did not come back"
wait_for eval '! hidden "$about"' || fail "About did not come back with the calculator"
kill -0 "$app" || fail "the calculator exited"
echo "minimise and restore: the calculator and About together"
