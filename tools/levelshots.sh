#!/bin/sh
# Draws the three levels with levelshot and writes docs/level1.png ... docs/level3.png.
#
#   tools/levelshots.sh [BUILD_DIR]        (default: build; levelshot and res/ must be built)
#
# The PNGs are documentation and are committed; the game never reads them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# ImageMagick itself: the convert earlier on some PATHs only stands in for it.
convert=/usr/bin/convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/levelshot" "$build" "$work"
mkdir -p "$root/docs"
for n in 1 2 3; do
    # -strip leaves out the time stamps, so an unchanged level gives the same file.
    "$convert" "$work/level$n.bmp" -strip "$root/docs/level$n.png"
done
echo "wrote $root/docs/level1.png ... level3.png"
