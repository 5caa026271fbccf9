# Sourced by the parity scripts that compare a web run of kestrane-script with the native one.
# Each run makes its folders in /tmp (the web build sees no TMPDIR) under names that end in six
# random characters (or a random number), different in any two runs: mask_folders masks those in
# the files it is given. native_run SCRIPT OUT ERR runs the native kestrane-script ($native) as
# the web build would see its folders, and gives its exit status.
mask_folders() {
  sed -i 's#/tmp/kestrane-\(program\|user\|files\)-[A-Za-z0-9]\+#/tmp/kestrane-\1-XXXXXX#g' "$@"
}
native_run() {
  env -u TMPDIR "$native" "$1" >"$2" 2>"$3"
}
