# A private X server for the tests and the benchmark that need one. Sourced by bash scripts
# that run with `set -euo pipefail`:
#
#   start_x_server [XVFB ARGUMENTS...]
#       Starts Xvfb (by default with one 1280x800x24 screen) on a display number that the server
#       picks itself, so that tests starting servers at the same moment never take the same
#       one; waits until it accepts clients and exports DISPLAY. $xvfb is its process id.
#   start_window_manager
#       Starts openbox on it and waits until it manages windows. $wm is its process id.
#   stop_x_server
#       Ends the window manager and the server; for the script's EXIT trap.

start_x_server() {
  local number_file number=""
  number_file=$(mktemp)
  [ $# -gt 0 ] || set -- -screen 0 1280x800x24
  # The server writes its display number to file descriptor 3 once it accepts clients.
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$number_file" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    number=$(head -n 1 "$number_file")
    [ -n "$number" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  [ -n "$number" ] || { echo "FAILED: no X server could be started"; exit 1; }
  export DISPLAY=":$number"
}

start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # openbox manages windows once it has set the work area (it announces itself earlier, when a
  # window mapped may still stay unmanaged).
  for _ in $(seq 100); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q "=" && return 0
    sleep 0.1
  done
  echo "FAILED: no window manager"
  exit 1
}

stop_x_server() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
