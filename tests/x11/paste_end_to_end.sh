#!/usr/bin/env bash
# The desktop program pasting into a real text editor: on a private X server with openbox, the
# calculator's "Paste to Notepad" is pressed twice with the mouse and every prompt is accepted
# with Enter; the editor's document, read back through the clipboard, must be what
# kestrane-script's simulated editor holds after the same steps.
# Usage: paste_end_to_end.sh KESTRANE KESTRANE_SCRIPT
# Exits 77 (skipped) when a program it needs is not installed.
set -euo pipefail
kestrane="$1"
script="$2"
for tool in Xvfb openbox mousepad xdotool xclip xprop xwininfo perl; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
source "$(dirname "$0")/../xvfb/x_server.sh"
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  stop_x_server
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- calculator output"; cat "$work/kestrane.log" 2>/dev/null || true
  exit 1
}
# Polls a command for up to 10 s.
wait_for() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  return 1
}

# The program in a directory of its own with a valid configuration file; the user's settings,
# the editor's among them, in the run's folder.
mkdir -p "$work/program" "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
cp "$kestrane" "$work/program/kestrane"
config='"NEC",0,24,7,.1\r\n'
printf "$config" > "$work/program/KT32.ini"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS KESTRANE_EDITOR

# A display of its own, a window manager on it.
start_x_server
start_window_manager

caption="Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }

KESTRANE_TRACE=1 "$work/program/kestrane" >"$work/kestrane.log" 2>&1 &
pids+=($!)
wait_for focused "$caption" || fail "the calculator's window did not come up"
calculator=$(printf '0x%x' "$(xdotool search --name "^$caption\$" | head -n1)")

# "Paste to Notepad" at its middle, where the program's trace places it in its window (below
# the menu bar).
placed() { grep -q " place CmdPrint " "$work/kestrane.log"; }
wait_for placed || fail "the calculator did not place its paste button"
read -r x y w h < <(awk '$3 == "place" && $4 == "CmdPrint" { print $5, $6, $7, $8; exit }' \
  "$work/kestrane.log")
press_paste() { xdotool mousemove --window "$calculator" $((x + w / 2)) $((y + h / 2)) click 1; }

# The editor's window: its new document, changed.
editor_window() {
  local id
  id=$(xdotool search --name '^\*Untitled 1 - Mousepad$' 2>/dev/null | head -n1)
  [ -n "$id" ] && printf '0x%x' "$id"
}

# Accepts the feeder prompt with Enter and waits until the block is typed: the editor has been
# the active window since, and the calculator is again.
accept_feeder_prompt() {
  wait_for focused "Feeder name or number ?" || fail "no feeder prompt"
  local editor
  editor=$(editor_window) || fail "no editor window with the header"
  xprop -spy -root _NET_ACTIVE_WINDOW >"$work/active.log" 2>/dev/null &
  local spy=$!
  wait_for test -s "$work/active.log" || fail "cannot follow the active window"
  xdotool key Return
  wait_for sh -c "grep -q '# $editor\$' '$work/active.log' &&
                  tail -n1 '$work/active.log' | grep -q '# $calculator\$'" ||
    fail "the block was not typed into the editor, or the calculator did not come back"
  kill "$spy"
}

press_paste
wait_for focused "Job Name ?" || fail "no job prompt after the first press"
xdotool key Return
accept_feeder_prompt
press_paste
accept_feeder_prompt

# The editor's document through the clipboard.
editor=$(editor_window) || fail "no changed editor document"
xdotool windowactivate --sync "$editor" 2>/dev/null
xdotool key ctrl+a ctrl+c
wait_for sh -c "xclip -o -selection clipboard >'$work/editor.txt' 2>/dev/null && test -s '$work/editor.txt'" ||
  fail "the document could not be read"
echo "--- the editor's document"
cat "$work/editor.txt"

# The date is the system's: the simulated editor is given the one the document shows.
date=$(sed -n 's/^Date: //p' "$work/editor.txt")
[ -n "$date" ] || fail "no date line"
escape() { perl -0777 -pe 's/\\/\\\\/g; s/"/\\"/g; s/\n/\\n/g; s/\r/\\r/g; s/\t/\\t/g' "$1"; }
cat >"$work/steps.ks" <<KS
config "$(sed 's/"/\\"/g' <<<"$config")"
date "$date"
tick
click CmdPrint
click CmdPrint
expect prompts.length 3
expect editors.length 1
expect editors.0.text "$(escape "$work/editor.txt")"
KS
"$script" "$work/steps.ks" || fail "kestrane-script's editor holds another document"
echo "the editor holds what kestrane-script's editor holds"
