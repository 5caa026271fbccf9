#!/usr/bin/env bash
# Cross-builds the Windows test program of the editor port with mingw-w64 (when out of date) and
# runs it under wine against wine's Notepad, on a private X server. The program writes the steps
# of its paste run and what it saw as a scenario, which kestrane-script must then pass with its
# simulated editor. The wine prefix is kept in WORK_DIR and reused (its first creation takes some
# seconds). Exits 77 (skipped) when mingw-w64, wine or Xvfb is missing.
# Usage: run_under_wine.sh SOURCE_DIR WORK_DIR KESTRANE_SCRIPT
set -euo pipefail
source_dir="$1"
work="$2"
kestrane_script="$3"
source "$(dirname "$0")/wine_session.sh"
need_wine

cross_build "$work" editor_under_wine
program="$cross/tests/win32/editor_under_wine.exe"
wine_environment "$work/wineprefix"
output="$work/editor_under_wine.out"

trap end_wine_session EXIT

# A display of its own.
start_x_server

# The server stays up while the test starts and ends programs in the prefix (when wineboot has
# just left one running, that one serves). Its standard streams are not the test's: wine's
# background programs would hold them open.
if [ ! -d "$WINEPREFIX" ]; then
  echo "creating the wine prefix $WINEPREFIX"
  # Its exit status is of no use: without 32-bit wine it reports a missing 32-bit program.
  wine wineboot -i </dev/null >"$work/wineboot.log" 2>&1 || true
  [ -f "$WINEPREFIX/drive_c/windows/system32/notepad.exe" ] || { cat "$work/wineboot.log"; exit 1; }
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
scenario="paste_under_wine.ks"
rm -f "$work/$scenario"
status=0
(cd "$work" && wine "$program" "$scenario" </dev/null >"$output" 2>&1) || status=$?
cat "$output"
[ "$status" -eq 0 ] || exit "$status"

echo "-- kestrane-script replays the run: $work/$scenario"
"$kestrane_script" "$work/$scenario"
echo "kestrane-script: every expectation held"
