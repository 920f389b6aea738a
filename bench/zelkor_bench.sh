#!/usr/bin/env bash
# Whole-program timing of the linker: merges 100 generated inputs of about
# 1 MB each (every supported section present) and, in the same run, copies
# the same inputs into one file with cat, as the floor for that much I/O.
# All are whole processes; the rounds alternate and the medians are
# compared. As the linker makes its output durable before it ends, a copy
# that is synced to the disk (cat, then sync of the copy) is shown too.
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
synced=()
for round in $(seq 1 "$ROUNDS"); do
  # Each program starts with nothing of the other still on its way to the
  # disk: the linker makes its output durable (the folder is synced after
  # the rename) and would otherwise wait for the copy's bytes as well.
  sync
  t0=$(now)
  (cd "$WORK" && cat "${inputs[@]}" > cat.bgl)
  t1=$(now)
  sync
  rc=0
  t2=$(now)
  (cd "$WORK" && "$ZELKOR" out.bgl "${inputs[@]}" > link.log) || rc=$?
  t3=$(now)
  sync
  t4=$(now)
  (cd "$WORK" && cat "${inputs[@]}" > synced.bgl && sync synced.bgl)
  t5=$(now)
  if [ "$rc" != 0 ]; then
    echo "zelkor ended with exit code $rc:" >&2
    grep -v '^  ' "$WORK/link.log" | tail -5 >&2 || true
    exit 1
  fi
  c=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  l=$(awk -v a="$t2" -v b="$t3" 'BEGIN { print b - a }')
  d=$(awk -v a="$t4" -v b="$t5" 'BEGIN { print b - a }')
  printf 'round %d: cat %.3f s, zelkor %.3f s, cat and sync %.3f s\n' "$round" "$c" "$l" "$d"
  synced+=("$d")
  cats+=("$c")
  links+=("$l")
done
out=$(wc -c < "$WORK/out.bgl")
echo "output: $out bytes; $(tail -1 "$WORK/link.log")"
mcat=$(printf '%s\n' "${cats[@]}" | median)
mlink=$(printf '%s\n' "${links[@]}" | median)
msync=$(printf '%s\n' "${synced[@]}" | median)
printf 'median of %d rounds: cat %.3f s, zelkor %.3f s (%.2f x cat), cat and sync %.3f s (zelkor %.2f x that)\n' \
  "$ROUNDS" "$mcat" "$mlink" "$(awk -v a="$mlink" -v b="$mcat" 'BEGIN { print a / b }')" \
  "$msync" "$(awk -v a="$mlink" -v b="$msync" 'BEGIN { print a / b }')"
