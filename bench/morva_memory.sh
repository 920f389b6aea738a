#!/usr/bin/env bash
# Peak memory of the assembler per byte of source: the whole morva program
# assembles a source and writes its BGL; its peak resident memory is
# divided by the size of the source. The generated polygon source is also
# timed side by side with `wc -l` on the same file (best of three runs
# each), and the ratio printed.
#
#   bash bench/morva_memory.sh [BUILD_DIR] [MEGABYTES]
#
# Three sources: the frame alone (what the program needs whatever the
# source), the designer's source of a project filled to capacity (when the
# build has generate_bench), and a generated source of MEGABYTES (default
# 40) made of polygon blocks as the designer writes them. BUILD_DIR
# defaults to the checkout's build folder and may be relative; morva and
# peak_rss are built there when missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
MEGABYTES="${2:-40}"
if [ ! -d "$BUILD" ]; then
  echo "no build folder $BUILD: configure with -DBRENVIK_BUILD_BENCH=ON first (see README.md)" >&2
  exit 1
fi
BUILD="$(cd "$BUILD" && pwd)"
MORVA="$BUILD/brenvik/morva"
PEAK="$BUILD/bench/peak_rss"
if [ ! -x "$MORVA" ] || [ ! -x "$PEAK" ]; then
  cmake --build "$BUILD" --target morva peak_rss
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
frame() {
  printf 'Header(       1     45.13   44.88   0.13   -0.13   )\r\n'
  printf 'LatRange(     44.88   45.13   )\r\n'
}

measure() {
  local name="$1" src="$2" bytes report kb status
  bytes=$(wc -c < "$src")
  rm -f "$WORK/out.bgl"
  report=$("$PEAK" "$MORVA" "$src" "$WORK/out.bgl" -q 2>&1 >/dev/null | tail -1)
  kb=${report#peak_rss_kb=}
  kb=${kb%% *}
  status=${report##*exit=}
  if [ "$status" != 0 ] || [ ! -s "$WORK/out.bgl" ]; then
    echo "$name: morva ended with exit code $status without its BGL:" >&2
    "$MORVA" "$src" "$WORK/out.bgl" | grep -v ': warning: ' | head -5 >&2 || true
    exit 1
  fi
  printf '%-34s %10d source bytes, BGL %9d bytes, peak %7d kB' "$name:" "$bytes" "$(wc -c < "$WORK/out.bgl")" "$kb"
  if [ "$bytes" -ge 1000000 ]; then
    printf ' = %5.2f bytes per source byte' "$(awk -v k="$kb" -v b="$bytes" 'BEGIN { print k * 1024 / b }')"
  fi
  printf '\n'
}

frame > "$WORK/frame.mrv"
measure "frame only" "$WORK/frame.mrv"

GENERATE="$BUILD/bench/generate_bench"
if [ -x "$GENERATE" ]; then
  "$GENERATE" --write-file="$WORK/full.mrv" > /dev/null
  # Its include entry names a file of the project's folder: one beside it.
  printf '; included\r\n' > "$WORK/extra.mrv"
  sed -E 's|^Include\(.*\)|Include(  extra.mrv  )|' "$WORK/full.mrv" > "$WORK/capacity.mrv"
  measure "designer's source at capacity" "$WORK/capacity.mrv"
else
  echo "(no $GENERATE: build the target generate_bench to measure the designer's source too)"
fi

# Polygon blocks of 200 points each, about 8 kB apiece, with a placed
# macro object between them.
{
  frame
  awk -v want=$((MEGABYTES * 1024 * 1024)) 'BEGIN {
    size = 0
    for (n = 1; size < want; n++) {
      lat = sprintf("44:%02d:%07.4f", 50 + n % 10, (n * 7) % 600 / 10)
      lon = sprintf("-000:%02d:%07.4f", n % 10, (n * 13) % 600 / 10)
      block = sprintf(";       polygon %d\r\nArea(  b   %s %s    30  )\r\n", n, lat, lon)
      block = block sprintf("    RefPoint( 7  :TagPoly   1   %s %s   )\r\n    SurfaceColor( 00 F0  )\r\n    Points( 1\r\n", lat, lon)
      for (p = 1; p <= 200; p++)
        block = block sprintf("          %06d  0  %06d     ;  %03d\r\n", (p * 37 + n) % 2000 - 1000, (p * 53 + n) % 2000 - 1000, p)
      block = block "          )\r\n    Poly( A"
      for (p = 1; p <= 200; p++) block = block " " p
      block = block " )\r\n:TagPoly\r\nEndA\r\n"
      block = block sprintf("Macro(  lamp%d.api  %s %s  )\r\n", n % 5, lat, lon)
      printf "%s", block
      size += length(block)
    }
  }'
} > "$WORK/polygons.mrv"
for i in 0 1 2 3 4; do printf '; lamp\r\n' > "$WORK/lamp$i.api"; done
measure "generated polygons (${MEGABYTES} MB)" "$WORK/polygons.mrv"

# Speed: morva against wc -l on the same file, in one run, best of three.
best() {
  local best=999999 t0 t1 ms
  for _ in 1 2 3; do
    t0=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    [ "$ms" -lt "$best" ] && best=$ms
  done
  echo "$best"
}
wc_ms=$(best wc -l "$WORK/polygons.mrv")
morva_ms=$(best "$MORVA" "$WORK/polygons.mrv" "$WORK/out.bgl" -q)
printf '%-34s wc -l %6d ms, morva %6d ms = %5.1f x wc -l, %6.1f MB/s\n' "speed (${MEGABYTES} MB):" "$wc_ms" "$morva_ms" \
  "$(awk -v a="$morva_ms" -v b="$wc_ms" 'BEGIN { if (b < 1) b = 1; print a / b }')" \
  "$(awk -v a="$morva_ms" -v s="$(wc -c < "$WORK/polygons.mrv")" 'BEGIN { if (a < 1) a = 1; print s / 1048576 / (a / 1000) }')"
