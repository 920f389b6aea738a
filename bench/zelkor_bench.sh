#!/usr/bin/env bash
# Whole-program timing of the linker: merges 100 generated inputs of about
# 1 MB each (every supported section present) and, in the same run, copies
# the same inputs into one file with cat, as the floor for that much I/O.
#
#   bash bench/zelkor_bench.sh [BUILD_DIR] [INPUTS] [BYTES_EACH] [ROUNDS]
#
# BUILD_DIR defaults to ./build; zelkor and zelkor_mkbgl are built there
# when missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
COUNT="${2:-100}"
BYTES="${3:-1000000}"
ROUNDS="${4:-3}"

ZELKOR="$BUILD/brenvik/zelkor"
MKBGL="$BUILD/tests/zelkor_mkbgl"
if [ ! -x "$ZELKOR" ] || [ ! -x "$MKBGL" ]; then
  cmake --build "$BUILD" --target zelkor zelkor_mkbgl
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
inputs=()
for i in $(seq 1 "$COUNT"); do
  name="$(printf 'in%03d.bgl' "$i")"
  "$MKBGL" "$WORK/$name" "$i" "$BYTES"
  inputs+=("$name")
done
total=$(cd "$WORK" && cat "${inputs[@]}" | wc -c)
echo "inputs: $COUNT files, $total bytes"

now() { date +%s.%N; }
best_cat=""
best_link=""
for round in $(seq 1 "$ROUNDS"); do
  t0=$(now)
  (cd "$WORK" && cat "${inputs[@]}" > cat.bgl)
  t1=$(now)
  rc=0
  (cd "$WORK" && "$ZELKOR" out.bgl "${inputs[@]}" > link.log) || rc=$?
  t2=$(now)
  if [ "$rc" != 0 ]; then
    echo "zelkor ended with exit code $rc:"; grep -v '^  ' "$WORK/link.log" | tail -5
  fi
  c=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  l=$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')
  printf 'round %d: cat %.3f s, zelkor %.3f s\n' "$round" "$c" "$l"
  best_cat=$(awk -v x="$c" -v m="$best_cat" 'BEGIN { print (m == "" || x < m) ? x : m }')
  best_link=$(awk -v x="$l" -v m="$best_link" 'BEGIN { print (m == "" || x < m) ? x : m }')
done
out=$(wc -c < "$WORK/out.bgl")
echo "output: $out bytes; $(tail -1 "$WORK/link.log")"
printf 'best: cat %.3f s, zelkor %.3f s (%.1f x cat)\n' "$best_cat" "$best_link" "$(awk -v a="$best_link" -v b="$best_cat" 'BEGIN { print a / b }')"
