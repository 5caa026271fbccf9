#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and gives each a short run from a copy of its seeds
# in corpus/<target>/. Fails when a target finds a fault (a crash, a sanitizer report or a
# broken property); exits 77 (skipped) when clang or its libFuzzer runtime is not installed.
#
#   tests/fuzz/run_fuzzers.sh [BUILD_DIR] [SECONDS_PER_TARGET]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=${1:-$source_dir/build/fuzz}
seconds=${2:-10}
targets=(config_file_fuzz number_text_fuzz format_pattern_fuzz keystrokes_fuzz)

cxx=$(command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "SKIPPED: clang++ not found"
  exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
  >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
  >"$probe/log" 2>&1; then
  echo "SKIPPED: $cxx cannot link libFuzzer with the address and undefined-behaviour sanitizers"
  cat "$probe/log"
  exit 77
fi

cmake -S "$source_dir" -B "$build_dir" -DKESTRANE_FUZZ=ON -DKESTRANE_BUILD_QT=OFF \
  -DKESTRANE_BUILD_TESTS=OFF -DKESTRANE_BUILD_BENCHMARKS=OFF -DKESTRANE_BUILD_SCRIPT=OFF \
  -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER="$cxx" \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -O1 -g" >/dev/null
cmake --build "$build_dir" -j2 --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  work="$build_dir/fuzz-runs/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  cp "$here/corpus/$target/"* "$work/corpus/"
  echo "== $target: ${seconds} s from $(find "$work/corpus" -type f | wc -l) seeds"
  # A fault stops the run with a nonzero exit and leaves the input as crash-* in $work.
  if (cd "$work" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build_dir/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    corpus >log 2>&1); then
    grep -E '^(stat::number_of_executed_units|Done)' "$work/log" || true
  else
    status=1
    echo "FAILED: $target; input and log in $work"
    tail -n 40 "$work/log"
  fi
done
exit $status
