#!/usr/bin/env bash
# Runs the libFuzzer targets of a clang build configured with -DPOUNCE_FUZZ=ON,
# each seeded with the real data files, and fails if any of them crashes.
#
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR] [TARGET...]
#
# SECONDS per target (default 600), BUILD_DIR the clang build (default
# build-san, the one scripts/test.sh makes), TARGETs among map, tileflags,
# levelsource and picture (default all). The corpus of each target grows in
# BUILD_DIR/fuzz/corpus/TARGET across runs; crashing inputs land in
# BUILD_DIR/fuzz/crashes/TARGET and the log in BUILD_DIR/fuzz/TARGET.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build=$(realpath "${2:-$root/build-san}")
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(map tileflags levelsource picture recording)

failed=0
for target in "${targets[@]}"; do
  exe="$build/tests/fuzz/fuzz_$target"
  [ -x "$exe" ] || { echo "fuzz $target: $exe is missing (configure with CC=clang CXX=clang++ -DPOUNCE_FUZZ=ON)" >&2; exit 2; }
  corpus="$build/fuzz/corpus/$target"
  crashes="$build/fuzz/crashes/$target"
  log="$build/fuzz/$target.log"
  mkdir -p "$corpus" "$crashes"
  extra=()
  case $target in
    map)         cp "$build"/res/l?.map "$corpus/" ;;
    tileflags)   cp "$build/res/tileflag.tsf" "$corpus/" ;;
    # Room for grids well past the real levels' size.
    levelsource) cp "$root"/assets/levels/*.txt "$corpus/"; extra=(-max_len=16384) ;;
    # The small pictures: the loader's paths are the same for every size.
    picture)     cp "$build"/res/{hook,bullet,font,itemset}.bmp "$corpus/"; extra=(-max_len=16384) ;;
    recording)   cp "$root"/tests/fuzz/seeds/recording*.txt "$corpus/" ;;
    *) echo "fuzz: unknown target $target" >&2; exit 2 ;;
  esac

  set +e
  (cd "$build/fuzz" && "$exe" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 \
     -rss_limit_mb=2048 -artifact_prefix="$crashes/" "${extra[@]}" "$corpus") >"$log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  found=$(find "$crashes" -type f | wc -l)
  echo "fuzz $target: ${runs:-0} runs in ${seconds}s, $found crashing inputs, status $status"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E -A30 'ERROR:|broken rule|deadly signal|timeout' "$log" | head -60 >&2 || true
    find "$crashes" -type f >&2
  fi
done
exit $failed
