#!/usr/bin/env bash
# Prints the reliability figures of the last scripts/test.sh as a table: fuzz
# runs and crashes per target, sanitizer findings, data-fault rows, monkey
# ticks and the memory before and after the soaks. It reads what the test runs
# left in build/ (plain) and build-san/ (clang, sanitizers, fuzzers); run
# scripts/test.sh first.
#
#   scripts/reliability-report.sh [PLAIN_BUILD_DIR] [SANITIZER_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
plain=${1:-$root/build}
san=${2:-$root/build-san}

log_of() { echo "$1/Testing/Temporary/LastTest.log"; }
for build in "$plain" "$san"; do
  [ -f "$(log_of "$build")" ] || { echo "no test log in $build: run scripts/test.sh first" >&2; exit 1; }
done

# first_match <file> <sed expression printing the wanted part>
first_match() { sed -n "$2" "$1" | head -n1; }

tests_line() {
  local log
  log=$(log_of "$1")
  echo "$(grep -c '^Test Passed' "$log") passed, $(grep -c '^Test Failed' "$log") failed"
}

findings() {
  local files=("$(log_of "$1")")
  [ -d "$1/fuzz" ] && files+=("$1"/fuzz/*.log)
  cat "${files[@]}" 2>/dev/null |
    grep -Ec 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' || true
}

# e2e.test_screens plays title, pre-level, play and Esc; in the sanitizer
# build LeakSanitizer checks the game at its exit and any report fails it.
leak_check() {
  if grep -A40 '"e2e.test_screens" start time' "$(log_of "$1")" | grep -q '^Test Passed'; then
    echo "no leaks"
  else
    echo "not passed"
  fi
}

matrix() {
  local line
  line=$(grep -o 'data faults: [0-9]* rows passed, [0-9]* failed' "$(log_of "$1")" | head -n1)
  [ -n "$line" ] || { echo "not run"; return; }
  echo "$line" | awk '{ printf "%d of %d rows passed\n", $3, $3 + $6 }'
}

monkey_ticks() {
  grep -o 'monkey Level[0-9A-Za-z]*: [0-9]* ticks' "$(log_of "$1")" | awk '{ t += $3; n++ } END { printf "%d ticks in %d runs\n", t, n }'
}

soak() {
  first_match "$(log_of "$1")" 's/.*monkey soak: \([0-9]*\) deaths, heap \([0-9]*\) -> \([0-9]*\) bytes, RSS \([0-9]*\) -> \([0-9]*\) KiB.*/\1|\2 -> \3 B|\4 -> \5 KiB/p'
}

storm() {
  first_match "$(log_of "$1")" 's/.*key storm: \([0-9]*\) events in \([0-9]*\) s, RSS \([0-9]*\) -> \([0-9]*\) KiB.*/\1 events in \2 s|\3 -> \4 KiB/p'
}

row() { printf '| %-42s | %-28s | %-34s |\n' "$1" "$2" "$3"; }
field() { echo "$1" | cut -d'|' -f"$2"; }

plain_soak=$(soak "$plain"); san_soak=$(soak "$san")
plain_storm=$(storm "$plain"); san_storm=$(storm "$san")

row "figure" "plain build (gcc)" "sanitizer build (clang)"
row "------------------------------------------" "----------------------------" "----------------------------------"
row "CTest tests" "$(tests_line "$plain")" "$(tests_line "$san")"
row "sanitizer findings (ASan, LSan, UBSan)" "-" "$(findings "$san")"
row "LSan: title -> pre-level -> play -> Esc" "-" "$(leak_check "$san")"
row "data-fault matrix" "$(matrix "$plain")" "$(matrix "$san")"
row "monkey" "$(monkey_ticks "$plain")" "$(monkey_ticks "$san")"
row "monkey soak: deaths and level rebuilds" "$(field "$plain_soak" 1) deaths" "$(field "$san_soak" 1) deaths"
row "monkey soak: live heap before -> after" "$(field "$plain_soak" 2)" "$(field "$san_soak" 2)"
row "monkey soak: RSS before -> after" "$(field "$plain_soak" 3)" "$(field "$san_soak" 3)"
row "key storm (real game)" "$(field "$plain_storm" 1)" "$(field "$san_storm" 1)"
row "key storm: game RSS before -> after" "$(field "$plain_storm" 2)" "$(field "$san_storm" 2)"
for target in map tileflags levelsource picture; do
  log="$san/fuzz/$target.log"
  if [ -f "$log" ]; then
    runs=$(first_match "$log" 's/^stat::number_of_executed_units: *//p')
    rate=$(first_match "$log" 's/^stat::average_exec_per_sec: *//p')
    crashes=$(find "$san/fuzz/crashes/$target" -type f 2>/dev/null | wc -l)
    corpus=$(find "$san/fuzz/corpus/$target" -type f 2>/dev/null | wc -l)
    row "fuzz $target" "-" "${runs:-0} runs (${rate:-0}/s), $crashes crashes"
    row "fuzz $target: corpus" "-" "$corpus inputs"
  else
    row "fuzz $target" "-" "not run"
  fi
done
