#!/usr/bin/env bash
# Kills the designer's writers with SIGKILL at random moments and checks
# that no file is ever lost: after each kill the file written is either the
# one that was there before or the whole new one, never a part of it. A
# temporary file a killed writer leaves beside its target is removed by the
# next write of that target; that is checked too.
#
#   scripts/kill_test.sh [KILLS] [BUILD_DIR]
#
# KILLS (default 1000) are shared among four writers: the project save (the
# full project written by bench/project_bench --write-file), the generation
# (brenvik --generate), the build (brenvik --build: source and BGL) and the
# linker (zelkor). BUILD_DIR holds brenvik, bench/project_bench and zelkor
# (default: build).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KILLS="${1:-1000}"
BUILD="${2:-$ROOT/build}"
BUILD="$(cd "$BUILD" && pwd)"

find_program() {
  local name="$1" found
  found="$(find "$BUILD" -maxdepth 3 -type f -name "$name" -perm -u+x 2>/dev/null | head -1)"
  [ -n "$found" ] || { echo "kill_test: $name not found under $BUILD" >&2; exit 2; }
  echo "$found"
}
BRENVIK="$(find_program brenvik)"
ZELKOR="$(find_program zelkor)"
BENCH="$(find_program project_bench)"
export QT_QPA_PLATFORM=offscreen

WORK="$(mktemp -d /tmp/bkXXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/save" "$WORK/gen" "$WORK/build" "$WORK/link" "$WORK/ref"

now_ms() { date +%s%3N; }

# The source carries the date on its third line: it is left out of the
# comparison.
same_source() { cmp -s <(sed 3d "$1") <(sed 3d "$2"); }

# ---- the reference outputs of whole runs ----
"$BENCH" --write-file="$WORK/ref/full.brv" > /dev/null || exit 2
cp "$ROOT/samples/demo.brv" "$WORK/ref/demo.brv"
cp "$ROOT/samples/demo.brv" "$WORK/gen/demo.brv"
cp "$ROOT/samples/demo.brv" "$WORK/build/demo.brv"
for f in "$ROOT"/samples/*; do
  case "$f" in *.brv) ;; *) cp "$f" "$WORK/ref/"; cp "$f" "$WORK/gen/"; cp "$f" "$WORK/build/" ;; esac
done
"$BRENVIK" --build "$WORK/ref/demo.brv" > "$WORK/ref/build.log" 2>&1 || { cat "$WORK/ref/build.log"; exit 2; }
[ -s "$WORK/ref/demo.bgl" ] || { echo "kill_test: the reference build made no BGL" >&2; exit 2; }
cp "$WORK/ref/demo.bgl" "$WORK/link/a.bgl"
cp "$WORK/ref/demo.bgl" "$WORK/link/b.bgl"
"$ZELKOR" "$WORK/ref/linked.bgl" "$WORK/link/a.bgl" "$WORK/link/b.bgl" > /dev/null 2>&1 ||
  { echo "kill_test: the reference link failed" >&2; exit 2; }
# The build must give the same BGL each time for the comparison to hold.
"$BRENVIK" --build "$WORK/ref/demo.brv" > /dev/null 2>&1
cmp -s "$WORK/ref/demo.bgl" "$WORK/link/a.bgl" || { echo "kill_test: two builds differ" >&2; exit 2; }

OLD="an older file that must survive"
printf '%s' "$OLD" > "$WORK/old"
# The sources name the project's folder: each writer's reference is made in
# its own folder.
"$BRENVIK" --generate "$WORK/gen/demo.brv" > /dev/null 2>&1 && cp "$WORK/gen/demo.mrv" "$WORK/ref/gen.mrv"
"$BRENVIK" --build "$WORK/build/demo.brv" > /dev/null 2>&1 && cp "$WORK/build/demo.mrv" "$WORK/ref/build.mrv"

# Runs a command in the background, kills it after a random delay up to
# $2 ms (it may have ended already), and waits for it.
run_and_kill() {
  local most="$1"; shift
  "$@" > /dev/null 2>&1 &
  local pid=$!
  local delay=$(( RANDOM * 32768 + RANDOM ))
  delay=$(( delay % (most + 1) ))
  sleep "$(printf '0.%03d' "$delay")" 2>/dev/null || sleep "$(awk "BEGIN{print $delay/1000}")"
  # An ended run not yet waited for is a zombie: it counts as ended.
  local state; state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)"
  if [ -n "$state" ] && [ "$state" != Z ] && kill -9 "$pid" 2>/dev/null; then
    killed=$((killed + 1))
  else
    finished=$((finished + 1))
  fi
  wait "$pid" 2>/dev/null
}

# How long a whole run of each writer takes (the kills fall inside it).
time_of() {
  local start end
  start="$(now_ms)"; "$@" > /dev/null 2>&1; end="$(now_ms)"
  echo $(( end - start + 20 ))
}
T_SAVE="$(time_of "$BENCH" --write-file="$WORK/save/full.brv")"
T_GEN="$(time_of "$BRENVIK" --generate "$WORK/gen/demo.brv")"
T_BUILD="$(time_of "$BRENVIK" --build "$WORK/build/demo.brv")"
T_LINK="$(time_of "$ZELKOR" "$WORK/link/out.bgl" "$WORK/link/a.bgl" "$WORK/link/b.bgl")"
[ "$T_SAVE" -lt 1000 ] || T_SAVE=999; [ "$T_GEN" -lt 1000 ] || T_GEN=999
[ "$T_BUILD" -lt 1000 ] || T_BUILD=999; [ "$T_LINK" -lt 1000 ] || T_LINK=999
echo "kill_test: whole runs take save ${T_SAVE} ms, generate ${T_GEN} ms, build ${T_BUILD} ms, link ${T_LINK} ms"

declare -A KILLED=() KEPT_OLD=() WHOLE_NEW=() TEMPS=() BAD=()
killed=0; finished=0; bad=0

# Checks a target after a kill: old, or the whole new file.
check() {
  local op="$1" target="$2" kind="$3" ref="$4"
  if cmp -s "$target" "$WORK/old"; then
    KEPT_OLD[$op]=$(( ${KEPT_OLD[$op]:-0} + 1 ))
  elif { [ "$kind" = source ] && same_source "$target" "$ref"; } || { [ "$kind" = bytes ] && cmp -s "$target" "$ref"; }; then
    WHOLE_NEW[$op]=$(( ${WHOLE_NEW[$op]:-0} + 1 ))
  else
    BAD[$op]=$(( ${BAD[$op]:-0} + 1 )); bad=$((bad + 1))
    echo "kill_test: $op left $target neither old nor whole ($(stat -c %s "$target" 2>/dev/null || echo missing) bytes)" >&2
    cp "$target" "$WORK/bad-$op-$bad" 2>/dev/null
  fi
}

# Temporary files beside a target: the next whole write must remove them.
temporaries() { find "$(dirname "$1")" -maxdepth 1 -name "$(basename "$1")?*" ! -name '*.lock' | wc -l; }
temporaries_after_next_run() {
  local op="$1" target="$2"; shift 2
  local n; n="$(temporaries "$target")"
  if [ "$n" -gt 0 ]; then
    TEMPS[$op]=$(( ${TEMPS[$op]:-0} + n ))
    "$@" > /dev/null 2>&1
    if [ "$(temporaries "$target")" -gt 0 ]; then
      echo "kill_test: $op: a temporary file beside $target outlived the next write" >&2
      bad=$((bad + 1)); BAD[$op]=$(( ${BAD[$op]:-0} + 1 ))
    fi
  fi
}

for ((i = 0; i < KILLS; i++)); do
  case $((i % 4)) in
    0)
      op=save; t="$WORK/save/full.brv"; printf '%s' "$OLD" > "$t"
      run_and_kill "$T_SAVE" "$BENCH" --write-file="$t"
      check save "$t" bytes "$WORK/ref/full.brv"
      temporaries_after_next_run save "$t" "$BENCH" --write-file="$t" ;;
    1)
      op=generate; t="$WORK/gen/demo.mrv"; printf '%s' "$OLD" > "$t"
      run_and_kill "$T_GEN" "$BRENVIK" --generate "$WORK/gen/demo.brv"
      check generate "$t" source "$WORK/ref/gen.mrv"
      temporaries_after_next_run generate "$t" "$BRENVIK" --generate "$WORK/gen/demo.brv" ;;
    2)
      op=build; t="$WORK/build/demo.bgl"; printf '%s' "$OLD" > "$t"; printf '%s' "$OLD" > "$WORK/build/demo.mrv"
      run_and_kill "$T_BUILD" "$BRENVIK" --build "$WORK/build/demo.brv"
      check build "$WORK/build/demo.mrv" source "$WORK/ref/build.mrv"
      check build "$t" bytes "$WORK/ref/demo.bgl"
      temporaries_after_next_run build "$t" "$BRENVIK" --build "$WORK/build/demo.brv" ;;
    3)
      op=zelkor; t="$WORK/link/out.bgl"; printf '%s' "$OLD" > "$t"
      run_and_kill "$T_LINK" "$ZELKOR" "$t" "$WORK/link/a.bgl" "$WORK/link/b.bgl"
      check zelkor "$t" bytes "$WORK/ref/linked.bgl"
      temporaries_after_next_run zelkor "$t" "$ZELKOR" "$t" "$WORK/link/a.bgl" "$WORK/link/b.bgl" ;;
  esac
done

echo "kill_test: $KILLS runs, $killed killed while running, $finished had ended"
for op in save generate build zelkor; do
  echo "kill_test: $op: old file kept ${KEPT_OLD[$op]:-0}, whole new file ${WHOLE_NEW[$op]:-0}," \
       "temporary files removed by the next write ${TEMPS[$op]:-0}, faults ${BAD[$op]:-0}"
done
[ "$bad" -eq 0 ] || { echo "kill_test: $bad faults" >&2; exit 1; }
echo "kill_test: no file lost"
