#!/usr/bin/env bash
# Builds the font tool's fuzz targets as libFuzzer binaries with clang
# (address and undefined-behaviour sanitizers) for runs longer than the seed
# corpus run of the tests.
#
#   fonttool/fuzz/build-fuzzers.sh [OUTPUT_FOLDER]
#   OUTPUT_FOLDER/fuzz_process -max_total_time=600 -rss_limit_mb=2048 CORPUS_FOLDER
#
# A seed corpus: build the target corvelle_make_fixtures and run it with a
# folder (the CMake build writes one to <build>/tests/fonttool/fuzz-corpus;
# its folder "content" holds the seeds of fuzz_content).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-fuzz}"
mkdir -p "$out"

library=(
  "$root"/fonttool/pdf/*.cpp
  "$root"/platform/base/NumberFormat.cpp
)
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root")

for target in parse codec content process; do
  source="$root/fonttool/fuzz/Fuzz${target^}.cpp"
  echo "building $out/fuzz_$target"
  clang++ "${flags[@]}" "$source" "${library[@]}" -lz -o "$out/fuzz_$target"
done
