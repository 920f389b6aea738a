#!/usr/bin/env bash
# Builds the designer and starts it on the sample airport samples/demo.brv.
#
# With a display it simply runs the designer. Without one it runs the
# designer under Xvfb, waits a few seconds, saves a screenshot to
# build/screens/run.png and says what it did.
#
# The designer refuses a program folder whose path has a part longer than
# 8 characters; when the build folder's path has one, the program folder is
# copied to a short folder first (/tmp/brenvik, or $BRENVIK_RUN_DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash scripts/setup.sh

BUILD="${BRENVIK_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc)"
mkdir -p "$BUILD"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_BUILD_APP=ON > "$BUILD/configure.log" 2>&1 \
  || { cat "$BUILD/configure.log"; exit 1; }
# The designer, its resources and the two programs it starts.
cmake --build "$BUILD" -j "$JOBS" --target brenvik zelkor morva

# Same rule as the designer's: a part between "/", "." and ":" longer than 8.
has_long_part() {
  local part parts
  IFS='/.:' read -ra parts <<< "$1"
  for part in "${parts[@]}"; do
    if [ "${#part}" -gt 8 ]; then return 0; fi
  done
  return 1
}

PROGRAM="$BUILD/brenvik"
SAMPLE="$ROOT/samples/demo.brv"
if has_long_part "$PROGRAM"; then
  SHORT="${BRENVIK_RUN_DIR:-/tmp/brenvik}"
  if has_long_part "$SHORT"; then
    echo "run: BRENVIK_RUN_DIR ($SHORT) must have no part longer than 8 characters" >&2
    exit 1
  fi
  mkdir -p "$SHORT"
  cp -a "$PROGRAM/." "$SHORT/"
  echo "run: the build folder has a long name; program folder copied to $SHORT"
  PROGRAM="$SHORT"
fi
if has_long_part "$SAMPLE"; then
  mkdir -p "$PROGRAM/samples"
  cp -a "$ROOT/samples/." "$PROGRAM/samples/"
  SAMPLE="$PROGRAM/samples/demo.brv"
fi

# A batch build of the sample airport, in a copy of the samples so that the
# source tree stays clean: source, assembler run, log status.
DEMO="$(mktemp -d /tmp/brvXXXXX)"
trap 'rm -rf "$DEMO"' EXIT
cp -a "$ROOT/samples/." "$DEMO/"
echo "run: batch build of the sample airport: brenvik --build $DEMO/demo.brv"
if "$PROGRAM/brenvik" --build "$DEMO/demo.brv"; then
  for bgl in "$DEMO"/*.bgl; do
    [ -e "$bgl" ] && echo "run: the batch build wrote $(basename "$bgl") ($(wc -c < "$bgl") bytes)"
  done
else
  echo "run: the batch build failed (see above)" >&2
fi
# The copy served the batch build only.
rm -rf "$DEMO"
trap - EXIT

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: starting $PROGRAM/brenvik $SAMPLE"
  exec "$PROGRAM/brenvik" "$SAMPLE"
fi

SCREENS="$BUILD/screens"
mkdir -p "$SCREENS"
SHOT="$SCREENS/run.png"
SPLASH="$SCREENS/splash.png"
WAIT="${BRENVIK_RUN_WAIT:-6}"
rm -f "$SHOT" "$SPLASH" "$SCREENS/windows.txt"
echo "run: no display; starting the designer under Xvfb on $SAMPLE for ${WAIT}s"
ENDED="$SCREENS/ended.txt"
rm -f "$ENDED"
# Each screenshot is taken only while the designer still runs: a designer
# that crashed or quit leaves its exit status in $ENDED instead, and no
# picture of an empty screen passes for a start.
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  "$1/brenvik" "$2" > "$4.log" 2>&1 &
  pid=$!
  ended="$7"
  shot() {
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      echo "$status" > "$ended"
      exit 0
    fi
    import -window root "$1"
  }
  sleep 1
  shot "$5"
  sleep "$(( $3 > 1 ? $3 - 1 : 1 ))"
  shot "$4"
  if command -v xwininfo > /dev/null; then
    xwininfo -root -tree > "$6" 2>/dev/null || true
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' run "$PROGRAM" "$SAMPLE" "$WAIT" "$SHOT" "$SPLASH" "$SCREENS/windows.txt" "$ENDED"
if [ -s "$ENDED" ]; then
  rm -f "$SHOT"
  echo "run: the designer ended on its own with exit status $(cat "$ENDED") before the screenshot was taken;" \
       "its output is in $SHOT.log:" >&2
  tail -20 "$SHOT.log" >&2 || true
  rm -f "$ENDED"
  exit 1
fi
if [ -s "$SHOT" ]; then
  echo "run: the designer started from the program folder $PROGRAM with $SAMPLE"
  if [ -s "$SCREENS/windows.txt" ]; then
    caption="$(grep -o '"[^"]*Brenvik v2.10"' "$SCREENS/windows.txt" | head -1 || true)"
    [ -n "$caption" ] && echo "run: main window caption $caption"
  fi
  echo "run: splash screenshot (after 1s) saved to $SPLASH"
  echo "run: screenshot (after ${WAIT}s) saved to $SHOT"
else
  echo "run: no screenshot was taken; the designer's output is in $SHOT.log" >&2
  exit 1
fi
