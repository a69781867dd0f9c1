# Shared helpers of the end-to-end scripts: a private Xvfb, the real game
# started in a folder of our own, keys, screenshots and exit status.
# Every process started here is remembered by PID and only those are ended.
set -euo pipefail

POUNCE_BIN=$(realpath "${1:?usage: test.sh <pounce binary> <build dir>}")
BUILD_DIR=$(realpath "${2:?usage: test.sh <pounce binary> <build dir>}")
CONVERT=/usr/bin/convert   # /usr/local/bin may hold a stand-in

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pounce-e2e.XXXXXX")
# The game's settings and data go to folders of this run, never the real home.
export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data"
# start_xvfb [WxHxD] (800x600x24 unless told) and stop_xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
GAME_PID=""

# Everything the games of this script wrote on stderr, for the sanitizer check.
keep_game_stderr() {
  [ -f "$E2E_TMP/game.err" ] && cat "$E2E_TMP/game.err" >>"$E2E_TMP/all-games.err"
  rm -f "$E2E_TMP/game.err"
}

# A game built with the sanitizers reports on stderr; any report fails the
# script, whatever its checks said.
sanitizer_check() {
  keep_game_stderr
  local reports='ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer'
  if [ -f "$E2E_TMP/all-games.err" ] && grep -Eq "$reports" "$E2E_TMP/all-games.err"; then
    echo "FAIL: the game reported to its sanitizers:" >&2
    grep -E -A25 "$reports" "$E2E_TMP/all-games.err" | head -80 >&2
    return 1
  fi
  return 0
}

e2e_cleanup() {
  local status=$?
  if [ -n "$GAME_PID" ]; then
    close_message
    kill "$GAME_PID" 2>/dev/null || true
  fi
  stop_xvfb
  wait 2>/dev/null || true
  sanitizer_check || status=1
  rm -rf "$E2E_TMP"
  exit "$status"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# A copy of the generated res/ in a fresh folder the game is started from.
make_game_dir() {
  local dir="$E2E_TMP/game"
  rm -rf "$dir"; mkdir -p "$dir"
  cp -r "$BUILD_DIR/res" "$dir/res"
  echo "$dir"
}

# start_game <dir> [option...]: runs the game there in the background.
start_game() {
  keep_game_stderr
  local dir=$1
  shift
  (cd "$dir" && exec "$POUNCE_BIN" "$@") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
  GAME_PID=$!
}

# What the last game said on stderr in its own name, but for the one line
# that tells a machine without a sound card that the game plays silently.
game_lines() { grep '^pounce' "$E2E_TMP/game.err" | grep -v '^pounce: no sound device' || true; }

# Resident memory of the running game in KiB.
game_rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status"
}

# Waits up to $1 seconds for the game to end and sets GAME_STATUS to its
# exit status, or to "timeout". (Not for $(...): only this shell can wait.)
GAME_STATUS=""
wait_game() {
  local limit=$1
  GAME_STATUS=timeout
  for _ in $(seq $((limit * 20))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      set +e; wait "$GAME_PID"; GAME_STATUS=$?; set -e
      GAME_PID=""
      return
    fi
    sleep 0.05
  done
}

# The game's window (the first 480x320 window of our display); waits for it.
game_window() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 480' &&
         xwininfo -id "$id" 2>/dev/null | grep -q 'Height: 320'; then
        echo "$id"; return
      fi
    done
    sleep 0.05
  done
  fail "no 480x320 window appeared"
}

# window_sized <w> <h>: the game's top-level window once it is w x h; waits
# up to 10 s, status 1 when it never was.
window_sized() {
  local w=$1 h=$2 id geometry
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --class Pounce 2>/dev/null || true); do
      geometry=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
      [ "$geometry" = "${w}x${h}" ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# Holds a key long enough for a frame to see it, then lets it go.
press() {
  xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.15
}

# quit_by_escape [seconds]: Esc held until the game ends, which it must do
# with status 0 within the seconds (10 unless told).
quit_by_escape() {
  xdotool keydown Escape
  wait_game "${1:-10}"
  xdotool keyup Escape
  [ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
}

# shot <window> <file.png>: the window's picture.
shot() {
  xwd -silent -id "$1" >"$E2E_TMP/shot.xwd"
  "$CONVERT" "xwd:$E2E_TMP/shot.xwd" "$2"
}

# pixel <png> <x> <y>: "r,g,b" of one pixel.
pixel() {
  "$CONVERT" "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# differ <png> <png> [geometry]: number of differing pixels (in the region).
differ() {
  local a=$1 b=$2 crop=${3:-}
  if [ -n "$crop" ]; then
    "$CONVERT" "$a" -crop "$crop" +repage "$E2E_TMP/a.png"
    "$CONVERT" "$b" -crop "$crop" +repage "$E2E_TMP/b.png"
    a="$E2E_TMP/a.png"; b="$E2E_TMP/b.png"
  fi
  compare -metric AE "$a" "$b" null: 2>&1 || true
}

# title_differs <png> <start png> [scale]: differing pixels of the title
# picture above the prompt's sign (which grows for a long key name), the
# menu's board left aside (it is guarded by the title's frame hashes).
title_differs() {
  local a=$1 b=$2 s=${3:-1} n total=0 crop
  for crop in "480x98+0+0" "340x289+140+0" "480x111+0+178"; do
    local w=${crop%%x*} rest=${crop#*x}
    local h=${rest%%+*} xy=${rest#*+}
    local x=${xy%%+*} y=${xy#*+}
    n=$(differ "$a" "$b" "$((w * s))x$((h * s))+$((x * s))+$((y * s))")
    total=$((total + n))
  done
  echo "$total"
}

# shows_within <window> <png> <geometry> <tries>: shoots the window (into
# $E2E_TMP/seen.png) a tenth of a second apart until that part of its picture
# is the png's; status 1 when it never was.
shows_within() {
  for _ in $(seq "$4"); do
    shot "$1" "$E2E_TMP/seen.png"
    [ "$(differ "$E2E_TMP/seen.png" "$2" "$3")" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# walk_to_victory <window> <key> <tries>: holds the key until the victory
# screen shows, below the line that counts the levels (a game of other levels
# than the built-in ones says it anew); status 1 when it never did.
walk_to_victory() {
  [ -f "$E2E_TMP/youwin.png" ] || "$CONVERT" "$BUILD_DIR/res/youwin.bmp" "$E2E_TMP/youwin.png"
  local status=0
  xdotool keydown "$2"
  shows_within "$1" "$E2E_TMP/youwin.png" 480x170+0+120 "$3" || status=1
  xdotool keyup "$2"
  return "$status"
}

# band_is <window> <yes|no>: waits up to 5 s for the pause band across the
# middle of the play view to show, or to be gone.
band_is() {
  local band="0,0,0" seen
  for _ in $(seq 50); do
    shot "$1" "$E2E_TMP/now.png"
    seen=$(pixel "$E2E_TMP/now.png" 240 130)
    if { [ "$2" = yes ] && [ "$seen" = "$band" ]; } || { [ "$2" = no ] && [ "$seen" != "$band" ]; }; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# has_life <png> <n>: whether the n-th life icon (0, 1, 2) is drawn: laying
# the icon, its magenta see-through, over the window's picture there changes
# nothing.
has_life() {
  local x=$((10 + 32 * $2))
  [ -f "$E2E_TMP/life.png" ] ||
    "$CONVERT" "$BUILD_DIR/res/itemset.bmp" -crop 32x32+96+0 +repage -transparent '#ff00ff' "$E2E_TMP/life.png"
  "$CONVERT" "$1" -crop "32x32+$x+10" +repage "$E2E_TMP/spot.png"
  "$CONVERT" "$E2E_TMP/spot.png" "$E2E_TMP/life.png" -composite "$E2E_TMP/laid.png"
  [ "$(differ "$E2E_TMP/spot.png" "$E2E_TMP/laid.png")" = 0 ]
}

# lives_shown <window>: how many life icons the play view shows, in order.
lives_shown() {
  local n=0
  shot "$1" "$E2E_TMP/lives.png"
  while [ "$n" -lt 3 ] && has_life "$E2E_TMP/lives.png" "$n"; do n=$((n + 1)); done
  echo "$n"
}

# wait_lives <window> <n> <seconds>: polls until n icons show; fails after.
wait_lives() {
  local seen
  for _ in $(seq $(($3 * 4))); do
    seen=$(lives_shown "$1")
    [ "$seen" = "$2" ] && return
    sleep 0.25
  done
  fail "expected $2 life icons, the play view shows $seen"
}

# The text of a message box the game opened (allegro_message runs xmessage
# as its child): waits up to $1 seconds; empty when none appeared.
message_text() {
  local limit=$1 text
  for _ in $(seq $((limit * 20))); do
    text=$(open_message_text)
    [ -n "$text" ] && { echo "$text"; return; }
    sleep 0.05
  done
}

# The text of the game's message box if one is open right now, else nothing.
open_message_text() {
  local child args text
  for child in $(pgrep -P "$GAME_PID" 2>/dev/null || true); do
    if [ "$(cat /proc/"$child"/comm 2>/dev/null)" = xmessage ]; then
      mapfile -d '' -t args </proc/"$child"/cmdline
      text=${args[-1]}
      echo "${text%"${text##*[![:space:]]}"}"   # without the trailing newline
      return
    fi
  done
}

# Closes the game's message box (a child we caused, ended by its PID).
close_message() {
  local child
  for child in $(pgrep -P "$GAME_PID" 2>/dev/null || true); do
    [ "$(cat /proc/"$child"/comm 2>/dev/null)" = xmessage ] && kill "$child" 2>/dev/null || true
  done
}
