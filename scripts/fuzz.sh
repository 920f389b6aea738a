#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, and runs each
# for the given number of seconds (default 15) from its seed corpus, then
# says how many inputs each one tried. BRENVIK_FUZZ_JOBS (default: the
# number of cores) targets run at the same time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET=SECONDS ...]
#
# A TARGET=SECONDS argument gives that target its own time (a long campaign
# on one reader: core_project_fuzz=36000); 0 leaves the target out.
#
# The targets are built with -O1: unoptimised, every inlined standard
# library call stays a call that the coverage instrumentation and the
# sanitizers wrap, and a target tries about six times fewer inputs in the
# same time. Assertions stay on. The debug information is the line tables
# alone: enough for the sanitizers to name the file and line of every frame
# of a report, at a fraction of the build time of full debug information.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-15}"
declare -A TIME_OF=()
for arg in "${@:2}"; do
  case "$arg" in
    *=*)
      value="${arg#*=}"
      [[ "$value" =~ ^[0-9]+$ ]] || { echo "fuzz: not a number of seconds: $arg" >&2; exit 2; }
      TIME_OF["${arg%%=*}"]="$value" ;;
    *) echo "fuzz: expected TARGET=SECONDS, got $arg" >&2; exit 2 ;;
  esac
done
BUILD="${BRENVIK_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
mkdir -p "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -O1" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DBRENVIK_BUILD_FUZZ=ON -DBRENVIK_SANITIZE=ON \
  -DBRENVIK_BUILD_APP=OFF -DBRENVIK_BUILD_TESTS=OFF > "$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
cmake --build "$BUILD" -j "$(nproc)"
# The targets run side by side, as many at once as there are cores (each
# libFuzzer process uses one), every one for its whole time; their reports
# follow in the order of the targets.
JOBS="${BRENVIK_FUZZ_JOBS:-$(nproc)}"
run_one() {
  local target="$1" name="$2" seconds="$3" corpus seeds args
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus"
  seeds="$ROOT/fuzz/corpus/$name"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$target" -max_total_time="$seconds" -print_final_stats=1 "${args[@]}" > "$BUILD/$name.log" 2>&1; then
    echo 0 > "$BUILD/$name.status"
  else
    echo 1 > "$BUILD/$name.status"
  fi
}
names=()
running=0
for target in "$BUILD"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  seconds="${TIME_OF[$name]:-$SECONDS_EACH}"
  [ "$seconds" -gt 0 ] || continue
  rm -f "$BUILD/$name.status"
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz: $name for ${seconds}s"
  run_one "$target" "$name" "$seconds" &
  running=$((running + 1))
  names+=("$name")
done
wait || true
status=0
for name in "${names[@]}"; do
  if [ "$(cat "$BUILD/$name.status" 2>/dev/null || echo 1)" != 0 ]; then
    echo "fuzz: $name found a fault:"; tail -60 "$BUILD/$name.log"; status=1
    continue
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$name.log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$BUILD/$name.log")"
  echo "fuzz: $name tried ${runs:-?} inputs, ${rate:-?} a second"
done
exit $status
