#!/usr/bin/env bash
# The version is set once, in CMakeLists.txt's project(); the Debian
# changelog, the NEWS file and the AppStream releases must name it as their
# newest. Prints the version; fails with one line per place that disagrees.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

version=$(sed -n 's/^project(pounce VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "check_version: no project(pounce VERSION ...) in CMakeLists.txt" >&2; exit 1; }
changelog=$(sed -n '1s/^pounce (\([^)]*\)).*/\1/p' "$root/debian/changelog")
news=$(sed -n 's/^Pounce \([0-9.]*\) .*/\1/p' "$root/NEWS" | head -n1)
metainfo=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root"/packaging/*.metainfo.xml | head -n1)

status=0
for place in "debian/changelog:$changelog" "NEWS:$news" "metainfo:$metainfo"; do
  if [ "${place#*:}" != "$version" ]; then
    echo "check_version: ${place%%:*} names ${place#*:} as the newest version, CMakeLists.txt $version" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "$version"
exit "$status"
