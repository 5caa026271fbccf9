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
skip=77

need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "SKIPPED: $1 is not installed ($2)"
    exit "$skip"
  fi
}
need x86_64-w64-mingw32-g++-posix "Debian package g++-mingw-w64-x86-64"
need wine "Debian packages wine and wine64"
need wineserver "Debian packages wine and wine64"
need Xvfb "Debian package xvfb"
if [ ! -x /usr/lib/wine/wine64 ] && ! command -v wine64 >/dev/null 2>&1; then
  echo "SKIPPED: 64-bit wine is not installed (Debian package wine64)"
  exit "$skip"
fi

mkdir -p "$work"
cross="$work/cross"
if [ ! -f "$cross/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKESTRANE_WERROR=ON -DKESTRANE_BUILD_QT=OFF \
    -DKESTRANE_BUILD_TESTS=OFF -DKESTRANE_BUILD_BENCHMARKS=OFF -DKESTRANE_BUILD_SCRIPT=OFF \
    >"$work/cross-configure.log" 2>&1 || { cat "$work/cross-configure.log"; exit 1; }
fi
cmake --build "$cross" --target editor_under_wine -j2 >"$work/cross-build.log" 2>&1 ||
  { cat "$work/cross-build.log"; exit 1; }
program="$cross/tests/win32/editor_under_wine.exe"

export WINEPREFIX="$work/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installers (there is no network) and no menu entries in the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
output="$work/editor_under_wine.out"

source "$(dirname "$0")/../xvfb/x_server.sh"
cleanup() {
  # Ends this prefix's wine server and every program running in it (Notepad among them).
  wineserver -k >/dev/null 2>&1 || true
  stop_x_server
  wait 2>/dev/null || true
}
trap cleanup EXIT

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
