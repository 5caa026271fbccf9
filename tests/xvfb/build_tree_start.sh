#!/usr/bin/env bash
# The program started where the build left it, as the start command does, with a fresh home:
# it finds the configuration the build folder ships beside it (../share/kestrane, as an
# installed program does), so its window opens on the results without the box that restores
# a damaged or missing file, and nothing is written.
# Usage: build_tree_start.sh KESTRANE_BINARY
set -euo pipefail
binary="$1"
program_dir=$(dirname "$binary")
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
fail() { echo "FAIL: $*"; cat "$work/trace" 2>/dev/null | grep -v " place " | head -20; exit 1; }

if [ -e "$program_dir/KT32.ini" ]; then
  echo "SKIPPED: $program_dir holds a KT32.ini of its own (saved by a run of the program)"
  exit 77
fi

start_x_server
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR=$runtime \
  QT_QPA_PLATFORM=xcb KESTRANE_TRACE=1 "$binary" 2>"$work/trace" &
app=$!

# The results are painted only after the start-up is over, and a restore box would hold the
# start-up until it is answered: the voltage drop painted with a number means no box opened.
deadline=$((SECONDS + 60))
until grep -qE "^kestrane-trace [0-9]+ label VDL [0-9]" "$work/trace"; do
  if xwininfo -root -tree 2>/dev/null | grep -qF "Invalid Initialization file"; then
    fail "the start opened the box that restores the configuration file"
  fi
  kill -0 "$app" 2>/dev/null || fail "the calculator exited"
  [ "$SECONDS" -lt "$deadline" ] || fail "no results on screen within 60 s"
  sleep 0.1
done
kill -0 "$app" || fail "the calculator exited"
echo "results on screen: $(grep -m1 -E "label VDL [0-9]" "$work/trace" | cut -d' ' -f4-)"
if xwininfo -root -tree 2>/dev/null | grep -qF "Invalid Initialization file"; then
  fail "a restore box is open"
fi
[ ! -e "$program_dir/KT32.ini" ] || fail "a configuration file was written beside the program"
[ -z "$(find "$work/home" -name KT32.ini)" ] || fail "a configuration file was written for the user"
echo "the program in the build folder started from the shipped configuration"
