#!/usr/bin/env bash
# Whole-program timing of the linker: merges 100 generated inputs of about
# 1 MB each (every supported section present) and, in the same run, copies
# the same inputs into one file with cat, as the floor for that much I/O.
# Both are whole processes; the rounds alternate and the medians are
# compared.
#
#   bash bench/zelkor_bench.sh [BUILD_DIR] [INPUTS] [BYTES_EACH] [ROUNDS]
#
# BUILD_DIR defaults to the checkout's build folder and may be relative;
# zelkor and zelkor_mkbgl are built there when missing. ROUNDS defaults to 7.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
COUNT="${2:-100}"
BYTES="${3:-1000000}"
ROUNDS="${4:-7}"
if [ ! -d "$BUILD" ]; then
  echo "no build folder $BUILD: configure and build first (see README.md)" >&2
  exit 1
fi
# The merge runs inside its own work folder: the build folder must not
# depend on the folder the script was started from.
BUILD="$(cd "$BUILD" && pwd)"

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
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cats=()
links=()
for round in $(seq 1 "$ROUNDS"); do
  t0=$(now)
  (cd "$WORK" && cat "${inputs[@]}" > cat.bgl)
  t1=$(now)
  rc=0
  (cd "$WORK" && "$ZELKOR" out.bgl "${inputs[@]}" > link.log) || rc=$?
  t2=$(now)
  if [ "$rc" != 0 ]; then
    echo "zelkor ended with exit code $rc:" >&2
    grep -v '^  ' "$WORK/link.log" | tail -5 >&2 || true
    exit 1
  fi
  c=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  l=$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')
  printf 'round %d: cat %.3f s, zelkor %.3f s\n' "$round" "$c" "$l"
  cats+=("$c")
  links+=("$l")
done
out=$(wc -c < "$WORK/out.bgl")
echo "output: $out bytes; $(tail -1 "$WORK/link.log")"
mcat=$(printf '%s\n' "${cats[@]}" | median)
mlink=$(printf '%s\n' "${links[@]}" | median)
printf 'median of %d rounds: cat %.3f s, zelkor %.3f s (%.2f x cat)\n' "$ROUNDS" "$mcat" "$mlink" \
  "$(awk -v a="$mlink" -v b="$mcat" 'BEGIN { print a / b }')"
