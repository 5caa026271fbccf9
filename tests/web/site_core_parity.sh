#!/usr/bin/env bash
# Every scenario script, with a dump of the end state after it, through the site's core module
# (in one node process, as a page holds it) and through the native kestrane-script: each must
# pass, with the native exit status, output and error output, byte for byte (but for the random
# part of the temporary folders' names).
# Usage: site_core_parity.sh NATIVE_KESTRANE_SCRIPT NODE SITE/kestrane-core.js SCENARIO_DIR
set -uo pipefail
native=$1 node=$2 core=$3 scenarios=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$native" ]; then
  echo "FAIL no native kestrane-script $native (build the ci preset first)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The native run, and the temporary folders' names masked.
. "$(dirname "$0")/native_run.sh"
mkdir "$work/web"
if ! "$node" --no-experimental-fetch "$here/run_site_core.cjs" "$core" "$work/web" "$scenarios"/*.ks; then
  echo "FAIL the core module did not run the scripts"
  exit 1
fi
total=0 equal=0
for scenario in "$scenarios"/*.ks; do
  name=$(basename "$scenario" .ks)
  total=$((total + 1))
  { cat "$scenario"; printf '\ndump\n'; } >"$work/script.ks"
  native_run "$work/script.ks" "$work/native.out" "$work/native.err"
  echo $? >"$work/native.status"
  mask_folders "$work"/native.* "$work/web/$name".*
  if [ "$(cat "$work/web/$name.status")" != 0 ]; then
    echo "FAIL $name: the core module's run exited with $(cat "$work/web/$name.status")"
  elif cmp -s "$work/native.out" "$work/web/$name.out" && cmp -s "$work/native.err" "$work/web/$name.err" &&
    cmp -s "$work/native.status" "$work/web/$name.status"; then
    equal=$((equal + 1))
  else
    echo "FAIL $name: differs from the native run ($(cmp "$work/native.out" "$work/web/$name.out" 2>&1))"
  fi
done
echo "$equal of $total scenarios equal to the native runs"
[ "$equal" = "$total" ] && [ "$total" -gt 0 ]
