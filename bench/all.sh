#!/usr/bin/env bash
# Runs every speed benchmark against its yardstick in one run on this
# machine and prints one table: the measure, our median, the yardstick's
# median (both in milliseconds), the ratio of the two and the goal.
#
#   bash bench/all.sh [BUILD_DIR] [--tsv]
#
# BUILD_DIR (default: the checkout's build folder) must be configured with
# -DBRENVIK_BUILD_BENCH=ON; the programs the benchmarks need are built
# there when missing. --tsv prints the same rows as tab-separated values
# with the columns measure, ours, yardstick, ratio, goal.
#
# The measures:
#   generate   the source of a project with every table full, generated
#              and written in process, against cp of the file it produced
#   load_save  that project saved and loaded again in process, against cp
#              of the project file
#   zelkor     the linker merging 100 inputs of 1 MB, against cat of the
#              same inputs followed by a sync of the copy (the linker makes
#              its output durable)
#   redraw     a full redraw of the map at capacity, 1280 x 800, against the
#              same painter drawing as many bare segments
#   drag       the slower of the two drag steps (a building, a polygon
#              point) against a full redraw of the same canvas
#   morva      the assembler on the 40 MB polygon source of
#              bench/morva_memory.sh, against wc -l of the same file
# NAME@10 and NAME@50 repeat generate, load_save, zelkor and morva at 10 %
# and 50 % of the capacity (of the objects of every table, of the linker's
# inputs, of the assembler's source), to show how the cost grows.
#
# BENCH_ROUNDS (default 7) sets the repetitions every median is taken over
# (the map benchmarks keep their own count of nine); BENCH_ONLY=NAME,...
# runs only the measures named.
# Progress goes to standard error; the table alone to standard output.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD=""
TSV=0
for arg in "$@"; do
  case "$arg" in
    --tsv) TSV=1 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "all.sh: unknown option $arg" >&2; exit 2 ;;
    *) [ -z "$BUILD" ] || { echo "all.sh: one build folder only" >&2; exit 2; }; BUILD="$arg" ;;
  esac
done
BUILD="${BUILD:-$ROOT/build}"
[ -d "$BUILD" ] || { echo "all.sh: no build folder $BUILD: configure with -DBRENVIK_BUILD_BENCH=ON first" >&2; exit 1; }
BUILD="$(cd "$BUILD" && pwd)"
ROUNDS="${BENCH_ROUNDS:-7}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

needed=(bench/generate_bench bench/project_bench bench/redraw_bench bench/drag_bench bench/peak_rss
        brenvik/zelkor brenvik/morva tests/zelkor_mkbgl)
missing=()
for p in "${needed[@]}"; do [ -x "$BUILD/$p" ] || missing+=("$(basename "$p")"); done
if ((${#missing[@]})); then
  echo "all.sh: building ${missing[*]}" >&2
  cmake --build "$BUILD" -j "$(nproc)" --target "${missing[@]}" >&2
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
log() { echo "all.sh: $*" >&2; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The median (in ms) of the benchmark NAME in the CSV output of a Google
# benchmark program run with repetitions.
bench_median() {
  awk -F, -v want="$1" '
    { gsub(/"/, "") }
    # A benchmark with its own repetition count is named NAME/repeats:N.
    $1 == want "_median" || ($1 ~ ("^" want "/repeats:[0-9]+_median$")) {
      t = $3; u = $5
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%.4f\n", t; found = 1
    }
    END { if (!found) exit 1 }' "$2"
}
run_bench() {  # PROGRAM OUTPUT [ARGS...]
  local program="$1" out="$2"
  shift 2
  "$BUILD/bench/$program" --benchmark_repetitions="$ROUNDS" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv "$@" > "$out" 2> "$out.err" || { tail -5 "$out.err" >&2; log "$program failed"; return 1; }
}

# Median time (ms) of one `cp FILE COPY`, process start included: ROUNDS
# rounds of 20 copies, each round's mean taken.
cp_ms() {
  local file="$1" r i t0 t1
  for r in $(seq 1 "$ROUNDS"); do
    t0=$(date +%s%N)
    for i in $(seq 1 20); do cp "$file" "$WORK/copy"; done
    t1=$(date +%s%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", (b - a) / 20 / 1e6 }'
  done | median
}

rows=()
failed=0
# A measure whose program failed gets a row of its own with "-" for every
# figure, and the script ends with status 1 after the table.
failed_row() { rows+=("$1	-	-	-	$2"); failed=1; }
row() {  # MEASURE OURS YARDSTICK GOAL
  local ours="${2:--}" yard="${3:--}" ratio
  ratio=$(awk -v a="$ours" -v b="$yard" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.3f", a / b }')
  [ "$ratio" != "-" ] || failed=1
  rows+=("$1	$ours	$yard	$ratio	$4")
}
# BENCH_ONLY=generate,drag,... runs only the measures named (with their
# growth rows).
wanted() { [ -z "${BENCH_ONLY:-}" ] || [[ ",$BENCH_ONLY," == *",$1,"* ]]; }

for pct in 100 50 10; do
  suffix=""; [ "$pct" = 100 ] || suffix="@$pct"
  goal_gen="<=3"; goal_ls="<=2"; goal_z="<=1.1"; goal_m="<=10"
  [ "$pct" = 100 ] || { goal_gen="-"; goal_ls="-"; goal_z="-"; goal_m="-"; }

  if wanted generate; then
  log "generate at $pct %"
  if "$BUILD/bench/generate_bench" --percent="$pct" --write-file="$WORK/full.mrv" > /dev/null &&
     run_bench generate_bench "$WORK/gen.csv" --percent="$pct" --benchmark_filter='^BM_GenerateSourceFile$'; then
    row "generate$suffix" "$(bench_median BM_GenerateSourceFile "$WORK/gen.csv")" "$(cp_ms "$WORK/full.mrv")" "$goal_gen"
  else
    failed_row "generate$suffix" "$goal_gen"
  fi
  fi

  if wanted load_save; then
  log "load and save at $pct %"
  if "$BUILD/bench/project_bench" --percent="$pct" --write-file="$WORK/full.brv" > /dev/null &&
     run_bench project_bench "$WORK/project.csv" --percent="$pct" --benchmark_filter='^BM_SaveAndLoadFile$'; then
    row "load_save$suffix" "$(bench_median BM_SaveAndLoadFile "$WORK/project.csv")" "$(cp_ms "$WORK/full.brv")" "$goal_ls"
  else
    failed_row "load_save$suffix" "$goal_ls"
  fi
  fi

  if wanted zelkor; then
  log "zelkor on $pct inputs of 1 MB"
  if bash "$ROOT/bench/zelkor_bench.sh" "$BUILD" "$pct" 1000000 "$ROUNDS" > "$WORK/zelkor.txt" 2>&1; then
    line=$(grep '^median of' "$WORK/zelkor.txt")
    z=$(sed -E 's/.* zelkor ([0-9.]+) s.*/\1/' <<< "$line")
    zs=$(sed -E 's/.*cat and sync ([0-9.]+) s.*/\1/' <<< "$line")
    row "zelkor$suffix" "$(awk -v s="$z" 'BEGIN { printf "%.1f", s * 1000 }')" \
      "$(awk -v s="$zs" 'BEGIN { printf "%.1f", s * 1000 }')" "$goal_z"
  else
    tail -5 "$WORK/zelkor.txt" >&2; log "zelkor_bench.sh failed"
    failed_row "zelkor$suffix" "$goal_z"
  fi
  fi

  if wanted morva; then
  megabytes=$((40 * pct / 100))
  log "morva on a $megabytes MB source"
  if bash "$ROOT/bench/morva_memory.sh" "$BUILD" "$megabytes" > "$WORK/morva.txt" 2>&1 &&
     line=$(grep '^speed' "$WORK/morva.txt"); then
    wc_ms=$(sed -E 's/.*wc -l +([0-9]+) ms.*/\1/' <<< "$line")
    morva_ms=$(sed -E 's/.*morva +([0-9]+) ms.*/\1/' <<< "$line")
    row "morva$suffix" "$morva_ms" "$wc_ms" "$goal_m"
  else
    tail -5 "$WORK/morva.txt" >&2; log "morva_memory.sh failed"
    failed_row "morva$suffix" "$goal_m"
  fi
  fi
done

if wanted redraw; then
log "redraw"
if run_bench redraw_bench "$WORK/redraw.csv"; then
  row redraw "$(bench_median BM_FullRedraw "$WORK/redraw.csv")" "$(bench_median BM_BareSegments "$WORK/redraw.csv")" "<=1.3"
else
  failed_row redraw "<=1.3"
fi
fi

if wanted drag; then
log "drag"
if run_bench drag_bench "$WORK/drag.csv"; then
  building=$(bench_median BM_DragStepBuilding "$WORK/drag.csv")
  point=$(bench_median BM_DragStepPolygonPoint "$WORK/drag.csv")
  row drag "$(awk -v a="$building" -v b="$point" 'BEGIN { print (a > b) ? a : b }')" \
    "$(bench_median BM_FullRedraw "$WORK/drag.csv")" "<=0.0333"
else
  failed_row drag "<=0.0333"
fi
fi

# The rows in a fixed order: the full measures, then the growth rows.
order=(generate load_save zelkor redraw drag morva
       generate@10 generate@50 load_save@10 load_save@50 morva@10 morva@50 zelkor@10 zelkor@50)
sorted=()
for name in "${order[@]}"; do
  for r in "${rows[@]}"; do [ "${r%%	*}" = "$name" ] && sorted+=("$r"); done
done

if [ "$TSV" = 1 ]; then
  printf 'measure\tours\tyardstick\tratio\tgoal\n'
  printf '%s\n' "${sorted[@]}"
  exit "$failed"
fi
printf '%-14s %12s %12s %9s %9s\n' measure "ours (ms)" "yardstick" ratio goal
for r in "${sorted[@]}"; do
  IFS=$'\t' read -r m o y q g <<< "$r"
  printf '%-14s %12s %12s %9s %9s\n' "$m" "$o" "$y" "$q" "$g"
done
# How our time grows from 10 % and 50 % to the whole capacity: a linear
# cost gives 0.1 and 0.5.
growth=()
for name in generate load_save zelkor morva; do
  full=""; ten=""; half=""
  for r in "${sorted[@]}"; do
    IFS=$'\t' read -r m o _ <<< "$r"
    case "$m" in "$name") full=$o ;; "$name@10") ten=$o ;; "$name@50") half=$o ;; esac
  done
  line=$(awk -v n="$name" -v f="$full" -v t="$ten" -v h="$half" \
    'BEGIN { if (f > 0 && t != "" && h != "" && t != "-" && h != "-") printf "  %-10s @10 %.2f   @50 %.2f", n, t / f, h / f }')
  [ -z "$line" ] || growth+=("$line")
done
if ((${#growth[@]})); then
  echo
  echo "growth of our time (share of the time at capacity):"
  printf '%s\n' "${growth[@]}"
fi
exit "$failed"
