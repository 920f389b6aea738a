#!/usr/bin/env bash
# The long run of the edit-history torture test: STEPS random changes,
# undos and redos (default a million) from SEED (default: the time), with
# every undo-all, redo-all, save and reload checked byte for byte.
#
#   bench/edit_torture.sh [STEPS] [SEED] [BUILD_DIR]
#
# A failure prints the seed; the same SEED and STEPS replay it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
STEPS="${1:-1000000}"
SEED="${2:-$(date +%s)}"
BUILD="${3:-$ROOT/build}"
echo "edit_torture: $STEPS steps from seed $SEED"
start="$(date +%s)"
BRV_TORTURE_STEPS="$STEPS" BRV_TORTURE_SEED="$SEED" QT_QPA_PLATFORM=offscreen \
  "$BUILD/tests/app_tests" --gtest_filter='EditHistory.*' --gtest_brief=1
echo "edit_torture: $STEPS steps passed in $(( $(date +%s) - start )) s (seed $SEED)"
