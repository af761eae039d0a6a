#!/bin/sh
# Builds the fuzz targets with clang and runs each for a while (60 seconds unless given):
#     fuzz/smoke.sh [seconds] [target...]
# The build goes to build/fuzz (or $FUZZ_BUILD), optimised with debug information, or as
# $FUZZ_BUILD_TYPE says; only the fuzz targets and the two layers they reach (kit, the service client)
# are built. A folder named by $FUZZ_BUILD that is already configured with the fuzz targets
# (-DKAXOLIN_FUZZ=ON, clang) is taken as it is: CI configures its asan build so, and builds the fuzz
# targets there with the tests, from the same objects. Each target's corpus starts from its seeds in
# tests/data/fuzz/<name>/ (fuzz_models and fuzz_json: the model fixtures of the tests) and grows in
# <build>/corpus/<target>; fuzz/<name>.dict is its dictionary when there is one. A crash leaves its
# input in <build>/artifacts; once fixed, keep it beside the seeds (tests/data/models/fuzz/ for the
# models, where the tests replay it).
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-"$root/build/fuzz"}

if [ -z "${FUZZ_BUILD:-}" ] || ! grep -q '^KAXOLIN_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${FUZZ_BUILD_TYPE:-RelWithDebInfo}" \
    -DKAXOLIN_FUZZ=ON -DKAXOLIN_TESTS=OFF -DKAXOLIN_BENCH=OFF >/dev/null
fi
all=$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086 # one word per target
cmake --build "$build" --target $all

mkdir -p "$build/artifacts"
targets=$*
[ -n "$targets" ] || targets=$(cd "$build/fuzz" && ls fuzz_* 2>/dev/null)
for name in $targets; do
  target="$build/fuzz/$name"
  [ -x "$target" ] || continue
  short=${name#fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  if [ "$short" = models ] || [ "$short" = json ]; then
    cp "$root"/tests/data/models/*.json "$corpus"/
    [ -d "$root/tests/data/models/fuzz" ] && cp "$root"/tests/data/models/fuzz/* "$corpus"/
  elif [ -d "$root/tests/data/fuzz/$short" ]; then
    cp "$root/tests/data/fuzz/$short"/* "$corpus"/
  fi
  dict=""
  [ -f "$root/fuzz/$short.dict" ] && dict="-dict=$root/fuzz/$short.dict"
  # The stores say each damaged file on the error output, a line an input: closed for the target
  # (libFuzzer keeps its own output and the sanitizers' reports).
  quiet=""
  [ "$short" = stores ] && quiet="-close_fd_mask=2"
  echo "== $name for $seconds s"
  # shellcheck disable=SC2086
  "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    $dict $quiet -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 "$corpus"
done
