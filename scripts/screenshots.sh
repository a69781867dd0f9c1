#!/usr/bin/env bash
# Takes screenshots of the real game under a private X server: the title,
# the pre-level screen and the first moments of play.
#
#   scripts/screenshots.sh [build dir] [output dir]     (defaults: build, docs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs}
mkdir -p "$out"
out=$(cd "$out" && pwd)
convert=/usr/bin/convert

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pounce-shots.XXXXXX")
source "$root/scripts/xvfb.sh"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  stop_xvfb
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

start_xvfb 800x600x24

(cd "$build" && exec ./pounce) >/dev/null 2>&1 &
game_pid=$!
win=""
for _ in $(seq 200); do
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    xwininfo -id "$id" | grep -q 'Width: 480' && win=$id && break
  done
  [ -n "$win" ] && break
  sleep 0.05
done
[ -n "$win" ] || { echo "screenshots: the game window did not appear" >&2; exit 1; }
xdotool mousemove --window "$win" 240 160

shoot() { xwd -silent -id "$win" | "$convert" xwd:- "$out/$1.png"; echo "$out/$1.png"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

sleep 0.3; shoot title
hold space 0.15; sleep 0.2; shoot prelevel
hold space 0.15; sleep 0.5; shoot play
hold Right 1.2; shoot play-walk
xdotool keydown Escape; wait "$game_pid" || true; game_pid=""
