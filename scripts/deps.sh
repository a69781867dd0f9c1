#!/usr/bin/env bash
# Installs what Pounce needs on Debian or Ubuntu, for one purpose:
#   scripts/deps.sh play   building the game and playing it (scripts/play.sh)
#   scripts/deps.sh package  building and checking the Debian package
#                          (scripts/package.sh)
#   scripts/deps.sh test   all of these and everything the tests, sanitizer and
#                          fuzz builds, benchmarks and end-to-end runs need
#                          (scripts/test.sh; the default)
# Only missing packages are installed; sudo is used when not running as root.
set -euo pipefail

purpose=${1:-test}
play_packages=(
  build-essential cmake pkg-config
  liballegro4-dev libx11-dev
  x11-utils            # xmessage: the library's message boxes
)
package_packages=(
  debhelper dpkg-dev fakeroot   # dpkg-buildpackage over debian/
  lintian appstream desktop-file-utils
)
test_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool x11-apps imagemagick
  libxtst-dev libxext-dev   # the key-to-picture benchmark's test and shared memory extensions
  valgrind desktop-file-utils groff-base procps
  strace               # the checks that saves reach the disk and that --help opens nothing
)
case $purpose in
  play) packages=("${play_packages[@]}") ;;
  package) packages=("${play_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [play|package|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
