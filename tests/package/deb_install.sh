#!/usr/bin/env bash
# Builds the .deb, installs it, and starts the installed program on a private X server: its
# window comes up with no restore message for a fresh user, and a reinstall keeps the user's
# saved settings. Needs root (it installs the package) and Xvfb; exits 77 (skipped) without.
# Usage: deb_install.sh BUILD_DIR
set -euo pipefail
build="$1"
if [ "$(id -u)" -ne 0 ]; then echo "skipped: installing a package needs root"; exit 77; fi
for tool in Xvfb xwininfo xdpyinfo apt-get cpack; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
source "$(dirname "$0")/../xvfb/x_server.sh"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  stop_x_server
  wait 2>/dev/null || true
  apt-get remove -y -o DPkg::Lock::Timeout=120 kestrane >/dev/null 2>&1 || true
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/kestrane_*.deb)
# Installed as a user would, waiting for another package manager to finish first.
install_package() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends --reinstall \
    -o DPkg::Lock::Timeout=120 "$deb" </dev/null >/dev/null
}
install_package
for f in /usr/bin/kestrane /usr/share/applications/kestrane.desktop \
         /usr/share/icons/hicolor/scalable/apps/kestrane.svg \
         /usr/share/icons/hicolor/48x48/apps/kestrane.png /usr/share/kestrane/KT32.ini; do
  [ -e "$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  # The menu takes the entry as it is: no error, no warning, no hint.
  report=$(desktop-file-validate /usr/share/applications/kestrane.desktop 2>&1 || true)
  [ -z "$report" ] || { echo "the menu entry is not valid: $report"; exit 1; }
fi
grep -q '^Exec=kestrane$' /usr/share/applications/kestrane.desktop
grep -q '^Icon=kestrane$' /usr/share/applications/kestrane.desktop

start_x_server

caption="Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz"
home="$work/home"
mkdir -p "$home"
# Starts the installed program as a user with this home and waits for its results on screen;
# fails on a restore message. The results are painted only once the start-up is over, which a
# restore box would hold until it is answered.
start_installed() {
  # Emptied here, before the start: the shell that starts the program in the background
  # empties it only when it runs, and the last start's trace must not be read for this one's.
  : >"$work/trace"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR=$runtime \
    QT_QPA_PLATFORM=xcb KESTRANE_TRACE=1 /usr/bin/kestrane 2>"$work/trace" >/dev/null &
  app=$!
  local deadline=$((SECONDS + 60)) tree=""
  # Both the results painted and the window's title known to the server, in whichever order
  # a loaded machine delivers them.
  until grep -qE "^kestrane-trace [0-9]+ label VDL [0-9]" "$work/trace" &&
    grep -qF "\"$caption\"" <<<"$tree"; do
    tree=$(xwininfo -root -tree 2>/dev/null || true)
    if grep -qF "Invalid Initialization file" <<<"$tree"; then
      echo "a restore message at the start"; exit 1
    fi
    kill -0 "$app" 2>/dev/null || { echo "the installed program exited"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "no calculator window with results within 60 s"; exit 1; }
    sleep 0.1
  done
  if xwininfo -root -tree 2>/dev/null | grep -qF "Invalid Initialization file"; then
    echo "a restore message at the start"; exit 1
  fi
  kill "$app"; wait "$app" 2>/dev/null || true; app=""
}

start_installed
echo "fresh start: window up, no restore message"
[ ! -e "$home/.config/kestrane/KT32.ini" ] || { echo "a file was written at a fresh start"; exit 1; }

# Settings the user saved, then a reinstall (an upgrade writes the package's files again).
printf '"NEC",0,"8","5",.12\r\n' > "$work/saved.ini"
mkdir -p "$home/.config/kestrane"
cp "$work/saved.ini" "$home/.config/kestrane/KT32.ini"
install_package
start_installed
cmp -s "$work/saved.ini" "$home/.config/kestrane/KT32.ini" || { echo "the user's settings changed"; exit 1; }
echo "after a reinstall: window up, the user's settings kept"
