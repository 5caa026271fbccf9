#!/usr/bin/env bash
# The Windows benchmark: kestrane.exe beside its floor, the calculator's window with its own
# controls, menu bar, font and manifest and no calculator behind them (bench_plain_window.exe),
# and a bare Win32 window of the same client size with one label (bench_bare_window.exe), under
# the same wine, on a private X server with openbox, in one run. It prints figures and the
# calculator's ratios to its floor; it does not pass or fail:
#
#   start     CreateProcess to the first paint of the window (the programs' KESTRANE_TRACE
#             marks, frontends/win32/trace.h); for the calculator also to VDL painted with a
#             number
#   memory    peak working set (GetProcessMemoryInfo) a second after the first paint
#   modules   the modules loaded in the calculator and in its floor a second after the first
#             paint, with what of each lies in the working set
#   idle      CPU time (utime+stime of /proc/PID/stat) and wake-ups (voluntary + involuntary
#             context switches of all threads) of the program's process over an idle spell,
#             and the wake-ups of the wine server over the same spell
#   key       a key pressed (SendInput) into the voltage field V to VDL painted with its new
#             text
#
# Usage: tests/win32/bench/bench_under_wine.sh [WORK_DIR]   (default build/bench-win32)
# Environment: BENCH_STARTS (starts per program, 7), BENCH_KEYS (keys pressed, 20),
#              BENCH_IDLE_SECONDS (idle spell, 30), BENCH_COMPARE (another build of kestrane.exe,
#              an earlier one, whose start, memory and modules are measured beside them).
# Needs mingw-w64, wine (64-bit), Xvfb and openbox (scripts/setup-deps installs them).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mkdir -p "${1:-build/bench-win32}" && cd "${1:-build/bench-win32}" && pwd)
starts=${BENCH_STARTS:-7}
keys=${BENCH_KEYS:-20}
idle_seconds=${BENCH_IDLE_SECONDS:-30}
source "$source_dir/tests/win32/wine_session.sh"
need_wine
need openbox "Debian package openbox"

cross_build "$work" kestrane bench_under_wine bench_bare_window bench_plain_window
bench="$cross/tests/win32/bench_under_wine.exe"
wine_environment "$work/bench-wineprefix"
trap end_wine_session EXIT
start_x_server
start_window_manager
if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  echo "creating the wine prefix $WINEPREFIX"
  wine wineboot -i </dev/null >"$work/bench-wineboot.log" 2>&1 || true
fi
wineserver -p </dev/null >/dev/null 2>&1 || true

# The programs, in a folder of their own, with a valid configuration (no restore box).
programs="$work/programs"
rm -rf "$programs"
mkdir -p "$programs"
cp "$cross/frontends/win32/kestrane.exe" "$cross/tests/win32/bench_bare_window.exe" \
  "$cross/tests/win32/bench_plain_window.exe" "$programs/"
printf '"NEC",0,24,7,.1\r\n' >"$programs/KT32.ini"
if [ -n "${BENCH_COMPARE:-}" ]; then cp "$BENCH_COMPARE" "$programs/kestrane-compared.exe"; fi
# The calculator's client area at 96 dpi (its design's 8685 x 4935 twips, without the menu bar).
bare_size=(579 329)
cd "$programs"

echo "wine $(wine --version), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "kestrane.exe $(stat -c %s kestrane.exe) bytes," \
  "bench_plain_window.exe $(stat -c %s bench_plain_window.exe) bytes," \
  "bench_bare_window.exe $(stat -c %s bench_bare_window.exe) bytes"
echo "-- start, $starts times each"
# The calculator and its floor start in turn (A B, B A, ...), so that the machine's load, which
# moves these figures by hundreds of milliseconds, weighs on both alike; the ratio is the median
# of the rounds' ratios.
echo "calculator (A) and its window without the calculator, the floor (B):"
wine "$bench" pairs "$starts" kestrane.exe bench_plain_window.exe </dev/null |
  tee "$work/start-pairs.txt"
echo "bare window:"
wine "$bench" start "$starts" bench_bare_window.exe "${bare_size[@]}" </dev/null
awk '/^A \/ B/ { printf "calculator / floor: start %s peak working set %s\n", $9, $13 }' \
  "$work/start-pairs.txt"
if [ -f kestrane-compared.exe ]; then
  echo "the compared build ($BENCH_COMPARE) (A) and the floor (B):"
  wine "$bench" pairs "$starts" kestrane-compared.exe bench_plain_window.exe </dev/null |
    tee "$work/start-compared.txt"
  awk '/^A \/ B/ { printf "compared / floor: start %s peak working set %s\n", $9, $13 }' \
    "$work/start-compared.txt"
fi
echo "-- modules"
echo "calculator:"
wine "$bench" modules kestrane.exe </dev/null
if [ -f kestrane-compared.exe ]; then
  echo "the compared build:"
  wine "$bench" modules kestrane-compared.exe </dev/null
fi
echo "calculator's window without the calculator:"
wine "$bench" modules bench_plain_window.exe </dev/null

switches() {  # all threads of process $1: voluntary + involuntary context switches
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
cpu_ticks() {  # utime + stime of process $1, in clock ticks
  awk '{ print $14 + $15 }' /proc/"$1"/stat
}
idle() {  # idle NAME PROGRAM [ARGUMENTS...]
  local name="$1" launcher pid server s0 c0 w0 s1 c1 w1
  shift
  wine "$@" </dev/null >/dev/null 2>&1 &
  launcher=$!
  sleep 8
  # The program and the server of this run's prefix, not those of another wine job beside it.
  pid=$(prefix_process "$1") || { echo "$name: not running"; return; }
  # The prefix's server: "wineserver" or "wineserver64".
  server=$(prefix_process wineserver || true)
  s0=$(switches "$pid")
  c0=$(cpu_ticks "$pid")
  w0=$([ -n "$server" ] && switches "$server" || echo 0)
  sleep "$idle_seconds"
  s1=$(switches "$pid")
  c1=$(cpu_ticks "$pid")
  w1=$([ -n "$server" ] && switches "$server" || echo 0)
  awk -v n="$name" -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v t="$idle_seconds" \
    -v hz="$(getconf CLK_TCK)" -v th="$(ls /proc/"$pid"/task | wc -l)" \
    'BEGIN { printf "%s: %d threads; idle %d s: CPU %.3f %% of a core, %.2f wake-ups/s; wine server %.2f wake-ups/s\n", n, th, t, 100 * c / hz / t, s / t, w / t }'
  kill "$pid" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
}
echo "-- idle"
idle "calculator" kestrane.exe
idle "floor" bench_plain_window.exe
idle "bare window" bench_bare_window.exe "${bare_size[@]}"
echo "-- keys"
wine "$bench" keys "$keys" kestrane.exe </dev/null
