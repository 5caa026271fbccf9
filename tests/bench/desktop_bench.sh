#!/usr/bin/env bash
# The desktop benchmark: the calculator beside two bare Qt windows of the same size, one with an
# idle 50 ms clock and one without, and a third with one line of text (what any window with a
# caption pays for fonts), all in one private X server (Xvfb with openbox, the xcb platform).
# It prints figures, it does not pass or fail:
#
#   start     launch to the first paint of the window (the launcher's mark before it replaces
#             itself by the program, to the program's mark at its window's first paint event);
#             for the calculator also to the first results on screen (VDL painted with a number)
#   memory    peak resident set (VmHWM) after start-up and a few keys typed
#   idle CPU  utime+stime of the process over an idle spell, in percent of one core; and the CPU
#             time of its threads from schedstat (nanoseconds, finer than the 10 ms ticks)
#   wake-ups  voluntary + involuntary context switches of all its threads, per second idle
#   key       a key typed with xdotool into the voltage field V to the voltage drop label VDL
#             painted with its new text (the calculator's KESTRANE_TRACE marks); also for the
#             same program built with plain 50 ms ticks (kestrane_plain_ticks)
#
# Usage: tests/bench/desktop_bench.sh [BUILD_DIR]   (default build/release)
# Build first: cmake --build BUILD_DIR --target kestrane kestrane_plain_ticks \
#                kestrane_bare_window kestrane_bare_window_clock kestrane_bare_window_label \
#                kestrane_bench_launch
# Environment: BENCH_STARTS (starts per program, 7), BENCH_KEYS (keys typed, 20),
#              BENCH_IDLE_SECONDS (length of an idle spell, 60), BENCH_IDLE_ROUNDS (spells, 3),
#              BENCH_KEEP=1 keeps the programs' trace logs (the folder is named at the end).
# Needs Xvfb, openbox, xdotool, xwininfo and xdpyinfo (x11-utils).
set -euo pipefail

build=$(cd "${1:-build/release}" && pwd)
starts=${BENCH_STARTS:-7}
keys=${BENCH_KEYS:-20}
idle_seconds=${BENCH_IDLE_SECONDS:-60}
idle_rounds=${BENCH_IDLE_ROUNDS:-3}

launch="$build/tests/bench/kestrane_bench_launch"
for f in "$build/app/kestrane" "$build/tests/bench/kestrane_plain_ticks" \
  "$build/tests/bench/kestrane_bare_window" "$build/tests/bench/kestrane_bare_window_clock" \
  "$build/tests/bench/kestrane_bare_window_label" "$launch"; do
  [ -x "$f" ] || { echo "missing $f: build it first (see the head of $0)" >&2; exit 2; }
done
for tool in Xvfb openbox xdotool xwininfo xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
source "$(dirname "$0")/../xvfb/x_server.sh"
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_x_server
  wait 2>/dev/null || true
  if [ -n "${BENCH_KEEP:-}" ]; then echo "logs kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Each calculator in a program directory of its own with a valid configuration file (no
# restore box); home and configuration folders inside the work folder.
for name in kestrane plain; do
  mkdir -p "$work/$name"
  printf '"NEC",0,24,7,.1\r\n' >"$work/$name/KT32.ini"
done
cp "$build/app/kestrane" "$work/kestrane/kestrane"
cp "$build/tests/bench/kestrane_plain_ticks" "$work/plain/kestrane"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb KESTRANE_TRACE=1 NO_AT_BRIDGE=1

start_x_server
start_window_manager

load() { cut -d' ' -f1-3 /proc/loadavg; }
# The monotonic time of the first trace mark of a kind in a log, in ns ("" while none).
mark() { awk -v what="$2" -v name="$3" '$1 == "kestrane-trace" && $3 == what &&
  (name == "" || $4 == name) { print $2; exit }' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-";
  else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -n 1; }
# Waits up to 10 s until a log holds a mark.
await() {
  for _ in $(seq 1000); do
    [ -n "$(mark "$@")" ] && return 0
    sleep 0.01
  done
  echo "no \"$2 $3\" mark in $1" >&2
  return 1
}

# Starts program $1 (a key below) with its log in $2; sets $started to its process id.
declare -A program=(
  [calc]="$work/kestrane/kestrane"
  [plain]="$work/plain/kestrane"
  [clock]="$build/tests/bench/kestrane_bare_window_clock"
  [bare]="$build/tests/bench/kestrane_bare_window"
  [text]="$build/tests/bench/kestrane_bare_window_label"
)
size=()
start() {
  local args=()
  case $1 in clock | bare | text) args=("${size[@]}") ;; esac
  : >"$2"  # there before the program writes to it
  "$launch" "${program[$1]}" "${args[@]}" 2>"$2" >/dev/null &
  started=$!
}

# The window of a process and its client area's top-left corner on the screen.
window_of() { xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    END { print x, y }'
}
# Clicks the middle of a named widget of a calculator (from its "place" marks).
click_widget() {
  local log=$1 pid=$2 widget=$3 wid x y rect
  wid=$(window_of "$pid")
  read -r x y < <(origin "$wid")
  read -r -a rect < <(awk -v w="$widget" '$3 == "place" && $4 == w { print $5, $6, $7, $8; exit }' \
    "$log")
  xdotool mousemove $((x + rect[0] + rect[2] / 2)) $((y + rect[1] + rect[3] / 2)) click 1
}
pause() { sleep "0.2$(printf '%02d' $((RANDOM % 50)))"; }  # 200-249 ms, off the tick phase

echo "Desktop benchmark: $(nproc) cores, $(uname -r), Qt platform xcb on Xvfb $DISPLAY with openbox"
echo "load average at the start: $(load)"

# ---- The calculator's client size, which the bare windows copy --------------------------
start calc "$work/size.log"
pid=$started
await "$work/size.log" paint Dizav
read -r w h < <(xwininfo -id "$(window_of "$pid")" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF }
  END { print w, h }')
kill "$pid"; wait "$pid" 2>/dev/null || true
size=("$w" "$h")
echo "window size: ${w}x${h} (the calculator's client area; the bare windows take it)"

# ---- Start: launch to first paint, interleaved rounds, one program at a time -------------
echo "start: $starts rounds of calc, bare window with clock, bare window, bare window with text" \
  "(load $(load))"
for round in $(seq 0 "$starts"); do  # round 0 warms the file cache and is not counted
  for key in calc clock bare text; do
    log="$work/start-$key-$round.log"
    start "$key" "$log"
    pid=$started
    await "$log" paint ""
    [ "$key" = calc ] && await "$log" clock rest
    sleep 0.2
    kill "$pid"; wait "$pid" 2>/dev/null || true
    sleep 0.3
  done
done
start_ms() {  # $1 program key, $2 mark, $3 name (rounds 1..N)
  for round in $(seq 1 "$starts"); do
    local log="$work/start-$1-$round.log"
    awk -v s="$(mark "$log" start "")" -v p="$(mark "$log" "$2" "$3")" \
      'BEGIN { printf "%.1f\n", (p - s) / 1e6 }'
  done
}
first_results_ms() {  # the first VDL painted with a number
  for round in $(seq 1 "$starts"); do
    local log="$work/start-calc-$round.log"
    awk -v s="$(mark "$log" start "")" '$3 == "label" && $4 == "VDL" && $5 ~ /^[0-9]/ {
      printf "%.1f\n", ($2 - s) / 1e6; exit }' "$log"
  done
}
declare -A start_med
for key in calc clock bare text; do start_med[$key]=$(start_ms "$key" paint "" | median); done
results_med=$(first_results_ms | median)
echo "  calc  first paint: $(start_ms calc paint "" | tr '\n' ' ')ms"
echo "  calc  results:     $(first_results_ms | tr '\n' ' ')ms"
echo "  clock first paint: $(start_ms clock paint "" | tr '\n' ' ')ms"
echo "  bare  first paint: $(start_ms bare paint "" | tr '\n' ' ')ms"
echo "  text  first paint: $(start_ms text paint "" | tr '\n' ' ')ms"

# ---- Key to result: the calculator, paced and with plain ticks ---------------------------
# V holds "1" (no valid voltage: VDL shows "-"); then "2" and BackSpace in turn make it "12"
# and "1" again, and each of them changes VDL.
type_keys() {  # $1 program key; leaves the program running, its pid in $started
  local log="$work/keys-$1.log" pid
  start "$1" "$log"
  pid=$started
  await "$log" paint Dizav
  sleep 1
  click_widget "$log" "$pid" V
  sleep 0.3
  xdotool key ctrl+a
  sleep 0.1
  xdotool key 1
  sleep 0.3
  grep -c . "$log" >"$work/keys-$1.from"
  for i in $(seq "$keys"); do
    if [ $((i % 2)) -eq 1 ]; then xdotool key 2; else xdotool key BackSpace; fi
    pause
  done
  sleep 0.3
  started=$pid
}
latencies() {  # ms from each key in V to the next VDL painted with another text
  tail -n +$(($(cat "$work/keys-$1.from") + 1)) "$work/keys-$1.log" | awk '
    $3 == "key" && $4 == "V" { if (k) missed++; k = $2 }
    $3 == "label" && $4 == "VDL" && k { printf "%.2f\n", ($2 - k) / 1e6; k = 0 }
    END { if (k) missed++; if (missed) printf "missed %d\n", missed > "/dev/stderr" }'
}
echo "keys: $keys keys into V of the calculator, paced and with plain ticks (load $(load))"
type_keys calc
calc_pid=$started
type_keys plain
plain_pid=$started
latencies calc >"$work/latency-calc"
latencies plain >"$work/latency-plain"
key_med=$(median <"$work/latency-calc")
key_max=$(maximum <"$work/latency-calc")
plain_med=$(median <"$work/latency-plain")
plain_max=$(maximum <"$work/latency-plain")
echo "  paced:       $(tr '\n' ' ' <"$work/latency-calc")ms"
echo "  plain ticks: $(tr '\n' ' ' <"$work/latency-plain")ms"

# ---- The bare windows, a few keys into each, then idle ------------------------------------
declare -A pid_of=([calc]=$calc_pid [plain]=$plain_pid)
for key in clock bare text; do
  start "$key" "$work/idle-$key.log"
  pid_of[$key]=$started
  await "$work/idle-$key.log" paint Bare
  wid=$(window_of "$started")
  read -r x y < <(origin "$wid")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool type 12
done
xdotool mousemove 1279 799
# Settled: the paced clock has rested after the last event, and a few quiet seconds more.
sleep 5
tail -n 1 "$work/keys-calc.log" | grep -q "clock rest" ||
  echo "note: the calculator's clock had not rested 5 s after the last event" >&2

declare -A hwm
for key in calc plain clock bare text; do
  hwm[$key]=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/${pid_of[$key]}/status")
done
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }  # utime + stime
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s }'
}
hz=$(getconf CLK_TCK)
echo "idle: $idle_rounds spells of $idle_seconds s, all five programs at once"
for round in $(seq "$idle_rounds"); do
  declare -A t0 n0 c0
  for key in calc plain clock bare text; do
    p=${pid_of[$key]}
    t0[$key]=$(ticks "$p"); n0[$key]=$(run_ns "$p"); c0[$key]=$(switches "$p")
  done
  l0=$(load)
  sleep "$idle_seconds"
  for key in calc plain clock bare text; do
    p=${pid_of[$key]}
    echo "$(ticks "$p") ${t0[$key]} $(run_ns "$p") ${n0[$key]} $(switches "$p") ${c0[$key]}" |
      awk -v hz="$hz" -v s="$idle_seconds" '{ printf "%.4f %.4f %.2f\n",
        ($1 - $2) / hz / s * 100, ($3 - $4) / 1e9 / s * 100, ($5 - $6) / s }' \
      >>"$work/idle-$key.figures"
  done
  echo "  spell $round: load $l0 -> $(load)"
done
declare -A cpu_med ns_med wake_med
for key in calc plain clock bare text; do
  cpu_med[$key]=$(cut -d' ' -f1 "$work/idle-$key.figures" | median)
  ns_med[$key]=$(cut -d' ' -f2 "$work/idle-$key.figures" | median)
  wake_med[$key]=$(cut -d' ' -f3 "$work/idle-$key.figures" | median)
done

# ---- The table ------------------------------------------------------------------------------
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "-"; else printf "%.2f", a / b }'
}
echo
echo "load average at the end: $(load)"
format='%-28s %10s %10s %10s %10s %10s %9s %9s  %s\n'
# shellcheck disable=SC2059 # one format for the head and the rows
printf "$format" "" "calculator" "bare+clock" "bare" "bare+text" "calc/clock" "calc/bare" \
  "calc/text" "target"
row() {  # name, then the figures of calc clock bare text, then the target
  # shellcheck disable=SC2059
  printf "$format" "$1" "$2" "$3" "$4" "$5" "$(ratio "$2" "$3")" "$(ratio "$2" "$4")" \
    "$(ratio "$2" "$5")" "$6"
}
figures() {  # the figures of the yardsticks from an associative array named $1
  local -n of=$1
  echo "${of[clock]}" "${of[bare]}" "${of[text]}"
}
# shellcheck disable=SC2046 # the figures are single words
{
  row "start to first paint, ms" "${start_med[calc]}" $(figures start_med) "<= 1.2 x bare+clock"
  row "start to results shown, ms" "$results_med" $(figures start_med) ""
  row "peak RSS (VmHWM), MB" "${hwm[calc]}" $(figures hwm) "<= 1.2 x bare+clock"
  row "idle CPU utime+stime, %" "${cpu_med[calc]}" $(figures cpu_med) "<= bare"
  row "idle CPU schedstat, %" "${ns_med[calc]}" $(figures ns_med) "<= bare"
  row "idle wake-ups, per s" "${wake_med[calc]}" $(figures wake_med) "<= bare"
}
verdict() {  # figure, limit: "met" or "missed"
  awk -v a="$1" -v b="$2" 'BEGIN { print (a + 0 <= b + 0 ? "met" : "missed") }'
}
echo
start_ratio=$(ratio "${start_med[calc]}" "${start_med[clock]}")
memory_ratio=$(ratio "${hwm[calc]}" "${hwm[clock]}")
echo "targets: start $start_ratio x bare+clock $(verdict "$start_ratio" 1.2);" \
  "memory $memory_ratio x $(verdict "$memory_ratio" 1.2);" \
  "idle CPU (schedstat) $(verdict "${ns_med[calc]}" "${ns_med[bare]}");" \
  "wake-ups $(verdict "${wake_med[calc]}" "${wake_med[bare]}");" \
  "key to result (median) $(verdict "$key_med" 16.7)"
echo "key in V to VDL shown, ms: paced median $key_med (max $key_max); plain 50 ms ticks median" \
  "$plain_med (max $plain_max); target <= 16.7 (one frame)"
echo "calculator with plain ticks: peak RSS ${hwm[plain]} MB, idle CPU ${cpu_med[plain]} %" \
  "(schedstat ${ns_med[plain]} %), ${wake_med[plain]} wake-ups/s"
echo "medians: starts of $starts rounds, $keys keys, $idle_rounds idle spells of $idle_seconds s"
