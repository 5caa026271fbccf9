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
#   wait_until SECONDS COMMAND...
#       Runs COMMAND every 0.1 s until it succeeds (status 0) or SECONDS have passed (status 1).
#
# Every wait is for a state, with a deadline that a machine loaded by other tests still meets.

start_x_server() {
  local number_file number=""
  number_file=$(mktemp)
  [ $# -gt 0 ] || set -- -screen 0 1280x800x24
  # The server writes its display number to file descriptor 3 once it accepts clients.
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$number_file" >/dev/null 2>&1 &
  xvfb=$!
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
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
  wait_until 60 eval 'xprop -root _NET_WORKAREA 2>/dev/null | grep -q "="' && return 0
  echo "FAILED: no window manager"
  exit 1
}

wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

stop_x_server() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
