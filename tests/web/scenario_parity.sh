#!/usr/bin/env bash
# Runs a scenario script, with a dump of the end state after it, through the native
# kestrane-script and through the WebAssembly one under node. The web run must pass (exit 0),
# and its exit status, output (the dump included) and error output must be the native run's,
# byte for byte (but for the random part of the temporary folders' names).
# Usage: scenario_parity.sh NATIVE_KESTRANE_SCRIPT NODE WEB_KESTRANE_SCRIPT.js SCENARIO.ks
set -uo pipefail
native=$1 node=$2 web=$3 scenario=$4
if [ ! -x "$native" ]; then
  echo "FAIL no native kestrane-script $native (build the ci preset first)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The native run, and the temporary folders' names masked.
. "$(dirname "$0")/native_run.sh"
{ cat "$scenario"; printf '\ndump\n'; } >"$work/script.ks"
native_run "$work/script.ks" "$work/native.out" "$work/native.err"
native_status=$?
"$node" --no-experimental-fetch "$web" "$work/script.ks" >"$work/web.out" 2>"$work/web.err"
web_status=$?
mask_folders "$work"/native.* "$work"/web.*
failed=0
if [ "$web_status" != 0 ]; then
  echo "FAIL the web run exited with $web_status:"
  head -c 2000 "$work/web.err"
  failed=1
fi
if [ "$web_status" != "$native_status" ]; then
  echo "FAIL exit status: native $native_status, web $web_status"
  failed=1
fi
for stream in out err; do
  if ! cmp "$work/native.$stream" "$work/web.$stream"; then
    # The first difference with some context (a dump is one long line).
    at=$(cmp "$work/native.$stream" "$work/web.$stream" 2>/dev/null | sed -n 's/.* byte \([0-9]*\),.*/\1/p')
    from=$(( ${at:-1} > 80 ? ${at:-1} - 80 : 1 ))
    echo "FAIL std$stream differs from byte ${at:-?}:"
    echo "  native: $(tail -c +"$from" "$work/native.$stream" | head -c 200)"
    echo "  web:    $(tail -c +"$from" "$work/web.$stream" | head -c 200)"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "equal: $(wc -c <"$work/web.out") bytes of output, status $web_status"
exit "$failed"
