#!/bin/sh
# Builds the fuzz targets with clang and runs each for a while (60 seconds unless given):
#     fuzz/smoke.sh [seconds]
# The corpus starts from the model fixtures of the tests and grows in build/fuzz/corpus/<target>.
# A crash leaves its input in build/fuzz/artifacts; keep it under tests/data/models/fuzz/ once fixed,
# where the tests replay it.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAXOLIN_FUZZ=ON -DKAXOLIN_TESTS=OFF -DKAXOLIN_BENCH=OFF >/dev/null
cmake --build "$build" -j4

mkdir -p "$build/artifacts"
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp "$root"/tests/data/models/*.json "$corpus"/
  [ -d "$root/tests/data/models/fuzz" ] && cp "$root"/tests/data/models/fuzz/* "$corpus"/
  echo "== $name for $seconds s"
  "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/models.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$corpus"
done
