#!/usr/bin/env bash
# Builds everything from scratch and runs every test through CTest, then runs
# each fuzz target for a short time under the address and undefined-behaviour
# sanitizers.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash scripts/setup.sh

BUILD="${BRENVIK_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_BUILD_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300)

if [ "${BRENVIK_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${BRENVIK_FUZZ_SECONDS:-15}"
fi
