#!/usr/bin/env bash
# Builds Pounce's Debian package with the standard tools (dpkg-buildpackage
# over debian/, debhelper's CMake build with dpkg-buildflags' hardening),
# installing what is missing, and leaves pounce_<version>_<arch>.deb in the
# repository's folder, or in the folder given:
#   bash scripts/package.sh [OUT_DIR]
# The build runs in a copy of the sources in a temporary folder, so the tree
# stays clean and no build folder of the developer's finds its way in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root}")

bash "$root/scripts/deps.sh" package
version=$(bash "$root/scripts/check_version.sh")

work=$(mktemp -d "${TMPDIR:-/tmp}/pounce-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
src="$work/pounce-$version"
mkdir -p "$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files of the tree as it stands, committed or not, but for ignored ones.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$src"
else
  tar -C "$root" --exclude='./build*' --exclude='./obj-*' --exclude='./*.deb' -cf - . | tar -xf - -C "$src"
fi

(cd "$src" && dpkg-buildpackage --build=binary --no-sign -j"$(nproc)")
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="pounce_${version}_${arch}.deb"
mkdir -p "$out"
cp "$work/$deb" "$out/$deb"
echo "package.sh: $out/$deb"
