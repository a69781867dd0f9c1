#!/usr/bin/env bash
# Builds Pounce (installing what is missing for that) and starts it from the
# build folder, where its generated res/ lives; options go to the game.
# The build also makes what `cmake --install build` installs: the icons
# beside the game, its data, the level check and its manual page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" play
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOUNCE_TESTS=OFF -DPOUNCE_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)" --target pounce_installable
cd "$root/build"
exec ./pounce "$@"
