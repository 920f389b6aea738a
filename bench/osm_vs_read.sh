#!/bin/sh
# Times importing one aerodrome from a 100 MB .osm.pbf against libosmium
# reading the same file through once with no handler, side by side. The goal:
# the import takes at most 3 times the plain read.
#
#   bench/osm_vs_read.sh [BUILD_DIR] [MB]     (defaults: build, 100)
#   ROUNDS=N bench/osm_vs_read.sh ...          (rounds, default 5)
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
# Once to warm the page cache, then ROUNDS rounds (default 5) side by side;
# the machine may be shared, so the medians are what counts.
rounds=${ROUNDS:-5}
"$work/osm_speed" --read "$work/city.pbf" > /dev/null
: > "$work/reads"
: > "$work/imports"
: > "$work/ratios"
round=1
while [ "$round" -le "$rounds" ]; do
  r=$("$work/osm_speed" --read "$work/city.pbf" | sed -n 's/^read \([0-9.]*\) s$/\1/p')
  i=$("$work/osm_speed" --import "$work/city.pbf" ZZBN | sed -n 's/^import \([0-9.]*\) s.*/\1/p')
  echo "round $round: read ${r} s, import ${i} s"
  echo "$r" >> "$work/reads"
  echo "$i" >> "$work/imports"
  echo "$i $r" | awk '{printf "%.4f\n", $1 / $2}' >> "$work/ratios"
  round=$((round + 1))
done
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
best() { sort -n "$1" | head -n 1; }
mr=$(median "$work/reads"); mi=$(median "$work/imports")
br=$(best "$work/reads"); bi=$(best "$work/imports")
echo "best: read ${br} s, import ${bi} s, ratio $(echo "$bi $br" | awk '{printf "%.2f", $1 / $2}')"
echo "median: read ${mr} s, import ${mi} s, ratio $(echo "$mi $mr" | awk '{printf "%.2f", $1 / $2}')"
echo "median of the rounds' ratios: $(median "$work/ratios" | awk '{printf "%.2f", $1}') (goal: at most 3)"
