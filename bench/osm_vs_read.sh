#!/bin/sh
# Times importing one aerodrome from a 100 MB .osm.pbf against libosmium
# reading the same file through once with no handler, side by side. The goal:
# the import takes at most 3 times the plain read.
#
#   bench/osm_vs_read.sh [BUILD_DIR] [MB]     (defaults: build, 100)
#
# BUILD_DIR must hold the core libraries (targets brvcore and brvosm).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
mb=${2:-100}
build=$(cd "$build" && pwd)
for lib in "$build/src/core/libbrvosm.a" "$build/src/core/libbrvcore.a"; do
  [ -f "$lib" ] || { echo "no $lib: build the targets brvcore and brvosm first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -DNDEBUG -std=c++20 -I"$root/src/core" "$root/bench/osm_speed.cpp" \
  "$build/src/core/libbrvosm.a" "$build/src/core/libbrvcore.a" -lexpat -lz -lbz2 -pthread -o "$work/osm_speed"
"$work/osm_speed" --make "$work/city.pbf" "$mb"
echo "file: $(du -m "$work/city.pbf" | cut -f1) MB"
# Once to warm the page cache, then three rounds side by side.
"$work/osm_speed" --read "$work/city.pbf" > /dev/null
best_read=999999
best_import=999999
for round in 1 2 3; do
  r=$("$work/osm_speed" --read "$work/city.pbf" | sed -n 's/^read \([0-9.]*\) s$/\1/p')
  i=$("$work/osm_speed" --import "$work/city.pbf" ZZBN | sed -n 's/^import \([0-9.]*\) s.*/\1/p')
  echo "round $round: read ${r} s, import ${i} s"
  best_read=$(echo "$r $best_read" | awk '{print ($1 < $2) ? $1 : $2}')
  best_import=$(echo "$i $best_import" | awk '{print ($1 < $2) ? $1 : $2}')
done
echo "best: read ${best_read} s, import ${best_import} s, ratio $(echo "$best_import $best_read" | awk '{printf "%.2f", $1 / $2}') (goal: at most 3)"
