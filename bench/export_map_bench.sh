#!/usr/bin/env bash
# Whole-program timing of the map picture a file manager asks for as a
# thumbnail: `brenvik --export-map demo.brv out.png --size S x S` on the
# sample airport, as the thumbnailer entry runs it (start-up, settings,
# catalogue, project, drawing, PNG), at the thumbnail sizes 128, 256, 512
# and 1024 and at the default 1280x800. Prints the median and the slowest of
# ROUNDS runs of each size, in milliseconds.
#
#   bash bench/export_map_bench.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR defaults to the checkout's build folder and may be relative; the
# designer is built there when missing. ROUNDS defaults to 15. The program
# folder is copied to a short temporary folder first, as the designer only
# accepts a program folder whose names keep the 8.3 rule.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
ROUNDS="${2:-15}"
if [ ! -d "$BUILD" ]; then
  echo "no build folder $BUILD: configure and build first (see README.md)" >&2
  exit 1
fi
BUILD="$(cd "$BUILD" && pwd)"
if [ ! -x "$BUILD/brenvik/brenvik" ]; then
  cmake --build "$BUILD" --target brenvik
fi

WORK="$(mktemp -d /tmp/bmXXXXXX)"
trap 'rm -rf "$WORK"' EXIT
cp -a "$BUILD/brenvik" "$WORK/prog"
rm -f "$WORK/prog/brenvik.ini"
cp "$ROOT/samples/demo.brv" "$WORK/demo.brv"

now_us() { echo $(($(date +%s%N) / 1000)); }
echo "brenvik --export-map demo.brv out.png --size WxH, $ROUNDS runs each (ms)"
printf '  %-10s %8s %8s\n' size median slowest
for size in 128x128 256x256 512x512 1024x1024 1280x800; do
  times=()
  for _ in $(seq 1 "$ROUNDS"); do
    t0="$(now_us)"
    env -u DISPLAY -u WAYLAND_DISPLAY "$WORK/prog/brenvik" --export-map "$WORK/demo.brv" "$WORK/out.png" \
      --size "$size" > /dev/null
    t1="$(now_us)"
    times+=($(((t1 - t0) / 1000)))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  printf '  %-10s %8d %8d\n' "$size" "${sorted[$((ROUNDS / 2))]}" "${sorted[$((ROUNDS - 1))]}"
done
