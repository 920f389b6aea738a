#!/bin/sh
# Times generating the source file of a project with every table full
# against a plain copy of the produced file, in the same run.
#
#   bench/generate_vs_cp.sh [BUILD_DIR]     (default: build)
set -eu
build=${1:-build}
if [ ! -d "$build" ]; then
  echo "no build folder $build: configure and build first (see README.md)" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
bench="$build/bench/generate_bench"
if [ ! -x "$bench" ]; then
  echo "no $bench: configure with -DBRENVIK_BUILD_BENCH=ON and build the target generate_bench first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-file="$work/full.mrv"
size=$(wc -c < "$work/full.mrv")

# Copy timing: 200 copies of the same file, reported per copy.
runs=200
start=$(date +%s%N)
i=0
while [ $i -lt $runs ]; do
  cp "$work/full.mrv" "$work/copy.mrv"
  i=$((i + 1))
done
end=$(date +%s%N)
per_copy_us=$(( (end - start) / runs / 1000 ))

echo "source file: $size bytes"
echo "cp of the same file: ${per_copy_us} us per copy (mean of $runs, process start included)"
"$bench" --benchmark_min_time=0.5
