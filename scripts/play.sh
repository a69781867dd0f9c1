#!/usr/bin/env bash
# Builds Pounce (installing what is missing) and starts it from the build
# folder, where its generated res/ lives.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$(nproc)" --target pounce
cd "$root/build"
exec ./pounce
