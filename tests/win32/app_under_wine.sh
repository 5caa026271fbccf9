#!/usr/bin/env bash
# Cross-builds the Windows calculator (kestrane.exe) and its probe with mingw-w64 (when out of
# date), and starts the calculator under wine, in a fresh wine prefix, on a private X server with
# a window manager:
#   1. beside a valid KT32.ini: the calculator window comes up with no message box, its controls
#      show what the form model shows (app_under_wine.exe started), a screenshot is saved, keys
#      typed into the voltage field, Tab and an arrow reach the model (keys), a click on
#      "1 - Phase" does (click), a click on the frame "System" opens the phase picker (a second
#      screenshot) and one on its three-phase picture chooses (phases, pick), the menu bar
#      opens it by its keys and Escape closes it (menu), the disclaimer
#      opens modally from the about window (a third screenshot) and closes (modal, modal-end),
#      the input prompt asks for the job's name, which reaches the report in Notepad (prompt),
#      and the close box ends the program;
#   2. without KT32.ini: the restore box comes up first, OK lets the window come up, the file is
#      written beside the program, and the close box ends the program;
#   3. installed by kestrane.msi (when wixl is there to build it): the program and its KT32.ini
#      under Program Files, a Start-menu entry; the installed program starts with no message
#      box and writes nothing there; the user's settings in %APPDATA%\Kestrane survive an
#      install over it and are what the installed program starts from; an uninstall removes
#      the program and the entry, not the user's settings; a package of a later version
#      upgrades it in place (one product installed) and keeps the user's settings.
# Every wait is for a state, with a deadline. Exits 77 (skipped) when mingw-w64, wine, Xvfb or
# openbox is missing.
# Usage: app_under_wine.sh SOURCE_DIR WORK_DIR [SCREENSHOT.png]
set -euo pipefail
source_dir="$1"
work="$2"
screenshot="${3:-$work/kestrane-win32-window.png}"
source "$(dirname "$0")/wine_session.sh"
need_wine
need openbox "Debian package openbox"
need xprop "Debian package x11-utils"
need import "Debian package imagemagick"

targets=(kestrane app_under_wine)
if command -v wixl >/dev/null 2>&1; then targets+=(kestrane_msi); fi
cross_build "$work" "${targets[@]}"
program="$cross/frontends/win32/kestrane.exe"
probe="$cross/tests/win32/app_under_wine.exe"

# A fresh prefix: no user settings (%APPDATA%\Kestrane) left from an earlier run.
wine_environment "$work/app-wineprefix"
rm -rf "$WINEPREFIX"
trap end_wine_session EXIT

start_x_server
start_window_manager

echo "creating the wine prefix $WINEPREFIX"
# Its exit status is of no use: without 32-bit wine it reports a missing 32-bit program.
wine wineboot -i </dev/null >"$work/app-wineboot.log" 2>&1 || true
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || { cat "$work/app-wineboot.log"; exit 1; }
# KESTRANE_WINE_DPI=192 runs it all at that many dots per inch (the screenshots at 200 %).
if [ -n "${KESTRANE_WINE_DPI:-}" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$KESTRANE_WINE_DPI" /f </dev/null >>"$work/app-wineboot.log" 2>&1
fi
# The server stays up while programs start and end in the prefix. Its standard streams are not
# the test's: wine's background programs would hold them open.
wineserver -p </dev/null >/dev/null 2>&1 || true

# Starts the calculator from FOLDER in the background; $calculator is its process id.
start_calculator() {
  (cd "$1" && exec wine ./kestrane.exe </dev/null >"$work/app-kestrane.log" 2>&1) &
  calculator=$!
}

# Runs the probe; its output goes to the log.
run_probe() {
  wine "$probe" "$@" </dev/null
}

# Waits for the calculator's wine process to end.
calculator_ended() {
  ! kill -0 "$calculator" 2>/dev/null
}

status=0

echo "-- 1. beside a valid KT32.ini"
portable="$work/app/portable"
rm -rf "$portable"
mkdir -p "$portable"
cp "$program" "$portable/kestrane.exe"
cp "$source_dir/packaging/KT32.ini" "$portable/KT32.ini"
start_calculator "$portable"
run_probe started "$(winepath -w "$portable")" || status=1
rm -f "$screenshot"
import -window root "$screenshot"
[ -s "$screenshot" ] && echo "screenshot: $screenshot" || { echo "FAIL no screenshot"; status=1; }
run_probe keys "$(winepath -w "$portable")" || status=1
run_probe click || status=1
run_probe phases || status=1
phases_shot="${screenshot%.png}-phases.png"
rm -f "$phases_shot"
import -window root "$phases_shot"
[ -s "$phases_shot" ] && echo "screenshot: $phases_shot" || { echo "FAIL no screenshot"; status=1; }
run_probe pick || status=1
run_probe menu || status=1
run_probe modal || status=1
modal_shot="${screenshot%.png}-modal.png"
rm -f "$modal_shot"
import -window root "$modal_shot"
[ -s "$modal_shot" ] && echo "screenshot: $modal_shot" || { echo "FAIL no screenshot"; status=1; }
run_probe modal-end || status=1
run_probe prompt || status=1
run_probe close || status=1
wait_until 60 calculator_ended || { echo "FAIL the program is still running"; status=1; }

echo "-- 2. without KT32.ini"
restore="$work/app/restore"
rm -rf "$restore"
mkdir -p "$restore"
cp "$program" "$restore/kestrane.exe"
start_calculator "$restore"
run_probe restore || status=1
if [ -f "$restore/KT32.ini" ]; then
  echo "ok   the restored KT32.ini is beside the program: $(cat "$restore/KT32.ini")"
else
  echo "FAIL no KT32.ini was written beside the program"
  status=1
fi
run_probe close || status=1
wait_until 60 calculator_ended || { echo "FAIL the program is still running"; status=1; }

echo "-- 3. installed by kestrane.msi"
msi="$cross/frontends/win32/kestrane.msi"
if [ ! -f "$msi" ]; then
  echo "     (no wixl: the installer is not built, this part is left out)"
  exit "$status"
fi
installed="$WINEPREFIX/drive_c/Program Files/Kestrane"
# The Start-menu entry, in the common Programs folder or (as this wine places it) the user's.
entries=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrane.lnk"
  "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kestrane.lnk")
entry_exists() {
  [ -f "${entries[0]}" ] || [ -f "${entries[1]}" ]
}
entry_gone() {
  ! entry_exists
}
msi_windows=$(winepath -w "$msi")
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; status=1; fi
}
wine msiexec /i "$msi_windows" /qn </dev/null >"$work/app-msiexec.log" 2>&1 || true
check "the program is installed under Program Files" test -f "$installed/kestrane.exe"
check "the shipped KT32.ini is beside it" cmp -s "$installed/KT32.ini" \
  "$source_dir/packaging/KT32.ini"
check "the Start menu has its entry" entry_exists
start_calculator "$installed"
run_probe started "$(winepath -w "$installed")" || status=1
run_probe close || status=1
wait_until 60 calculator_ended || { echo "FAIL the program is still running"; status=1; }
check "the installed program wrote nothing under Program Files" cmp -s "$installed/KT32.ini" \
  "$source_dir/packaging/KT32.ini"
# The user's settings, as the installed program saves them: in %APPDATA%\Kestrane.
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Kestrane"
mkdir -p "$settings"
printf '"NEC",0,8,5,.12\r\n' >"$settings/KT32.ini"
wine msiexec /i "$msi_windows" /qn </dev/null >>"$work/app-msiexec.log" 2>&1 || true
check "an install over it keeps the user's settings" grep -q '"NEC",0,8,5' "$settings/KT32.ini"
check "and the program" test -f "$installed/kestrane.exe"
# The installed program starts from the user's settings (NEC tables and feet, where the file
# it ships says CEC and metres), as a headless start from them does.
start_calculator "$installed"
run_probe started "$(winepath -w "$settings")" || status=1
run_probe close || status=1
wait_until 60 calculator_ended || { echo "FAIL the program is still running"; status=1; }
# An upgrade: the same package of a later version replaces this one in place (one product
# installed afterwards) and leaves the user's settings.
newer="$work/app/kestrane-newer.msi"
# (wixl takes the files by names relative to where it runs, as the build does.)
(cd "$cross/frontends/win32" && wixl -a x64 -D Version=99.0.0 -D Exe=kestrane.exe -D Ini=KT32.ini \
  -o "$newer" "$source_dir/packaging/windows/kestrane.wxs") >>"$work/app-msiexec.log" 2>&1 ||
  { echo "FAIL the later package could not be built"; status=1; }
products() {  # the installed products named Kestrane
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s </dev/null \
    2>/dev/null | tr -d '\r' | grep -c 'DisplayName.*REG_SZ.*Kestrane$' || true
}
check "one product is installed before the upgrade ($(products))" test "$(products)" = 1
wine msiexec /i "$(winepath -w "$newer")" /qn </dev/null >>"$work/app-msiexec.log" 2>&1 || true
check "after the upgrade one product is installed, not two ($(products))" test "$(products)" = 1
check "the upgrade keeps the user's settings" grep -q '"NEC",0,8,5' "$settings/KT32.ini"
check "and installs the program" test -f "$installed/kestrane.exe"
msi_windows=$(winepath -w "$newer")
wine msiexec /x "$msi_windows" /qn </dev/null >>"$work/app-msiexec.log" 2>&1 || true
check "an uninstall removes the program" test ! -e "$installed/kestrane.exe"
check "and the Start-menu entry" entry_gone
check "the user's settings stay" test -f "$settings/KT32.ini"

exit "$status"
