#!/usr/bin/env bash
# Builds Pounce with its tests (installing what is missing) and runs every
# test, unit and end-to-end, through CTest; links the game once without
# optimisation in build-debug/ (a class constant used by reference with no
# definition links only where the optimiser folds the use away); then builds
# it again with clang, AddressSanitizer, UndefinedBehaviorSanitizer and the
# libFuzzer targets in build-san/ and runs the same tests there with each
# fuzz target for 30 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" test
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOUNCE_TESTS=ON -DPOUNCE_BENCH=ON
cmake --build "$root/build" -j"$(nproc)"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

cmake -S "$root" -B "$root/build-debug" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DPOUNCE_TESTS=OFF -DPOUNCE_BENCH=OFF
cmake --build "$root/build-debug" -j"$(nproc)" --target pounce

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOUNCE_SANITIZE=ON -DPOUNCE_FUZZ=ON -DPOUNCE_BENCH=OFF
cmake --build "$root/build-san" -j"$(nproc)"
cd "$root/build-san"
ctest --output-on-failure -j"$(nproc)"
