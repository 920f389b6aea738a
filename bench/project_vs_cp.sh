#!/bin/sh
# Times loading and saving a project with every table full against a plain
# copy of the same bytes, in the same run.
#
#   bench/project_vs_cp.sh [BUILD_DIR]     (default: build)
set -eu
build=${1:-build}
if [ ! -d "$build" ]; then
  echo "no build folder $build: configure and build first (see README.md)" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
bench="$build/bench/project_bench"
if [ ! -x "$bench" ]; then
  echo "no $bench: build the target project_bench first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-file="$work/full.brv"
size=$(wc -c < "$work/full.brv")

# Copy timing: 200 copies of the same file, reported per copy.
runs=200
start=$(date +%s%N)
i=0
while [ $i -lt $runs ]; do
  cp "$work/full.brv" "$work/copy.brv"
  i=$((i + 1))
done
end=$(date +%s%N)
per_copy_us=$(( (end - start) / runs / 1000 ))

echo "project file: $size bytes"
echo "cp of the same bytes: ${per_copy_us} us per copy (mean of $runs, process start included)"
"$bench" --benchmark_min_time=0.5
