#!/usr/bin/env bash
# Builds Pounce with its tests (installing what is missing) and runs every
# test, unit and end-to-end, through CTest; links the game once without
# optimisation in build-debug/ (a class constant used by reference with no
# definition links only where the optimiser folds the use away); then builds
# it again with clang, AddressSanitizer, UndefinedBehaviorSanitizer and the
# libFuzzer targets in build-san/ and runs the same tests there with each
# fuzz target for 30 s.
#
# The unit suites take every core; the end-to-end scripts mostly wait on
# their games, so they run a few at once, each on its own X server, and the
# other two builds compile meanwhile at the lowest priority, on what the
# games leave.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
e2e_jobs=${POUNCE_E2E_JOBS:-3}
bash "$root/scripts/deps.sh" test

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOUNCE_TESTS=ON -DPOUNCE_BENCH=ON
cmake --build "$root/build" -j"$jobs"

later_builds() {
  # Run by a shell of its own, which does not inherit the options above.
  set -euo pipefail
  cmake -S "$root" -B "$root/build-debug" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DPOUNCE_TESTS=OFF -DPOUNCE_BENCH=OFF
  nice -n 19 cmake --build "$root/build-debug" -j"$jobs" --target pounce
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPOUNCE_SANITIZE=ON -DPOUNCE_FUZZ=ON -DPOUNCE_BENCH=OFF
  nice -n 19 cmake --build "$root/build-san" -j"$jobs"
}
builds_log="$root/build/later-builds.log"
export root jobs
export -f later_builds
# A session of their own, so that a failed test ends the run and every
# compiler behind it.
setsid bash -c later_builds >"$builds_log" 2>&1 &
builds_pid=$!
trap 'kill -- -"$builds_pid" 2>/dev/null || true' EXIT

run_suites() {
  (cd "$1" && ctest --output-on-failure -j"$jobs" -LE e2e)
  (cd "$1" && ctest --output-on-failure -j"$e2e_jobs" -L e2e)
}

run_suites "$root/build"
if ! wait "$builds_pid"; then
  echo "test.sh: the unoptimised or the sanitizer build failed:" >&2
  tail -n 60 "$builds_log" >&2
  exit 1
fi
trap - EXIT
run_suites "$root/build-san"
