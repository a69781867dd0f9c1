# The options screen in the real game: picked from the title's menu, its
# first entry is the window scale, and Right grows the window at once (seen
# with xwininfo), Left shrinks it again; the scale is kept for the next
# start; the title comes back with Esc and Space on it still plays.
source "$(dirname "$0")/lib.sh"

# The game's top-level window once it is w x h; waits up to 10 s.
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

start_xvfb 1600x1200x24
dir=$(make_game_dir)
settings="$XDG_CONFIG_HOME/pounce/pounce.cfg"
start_game "$dir"
win=$(window_sized 480 320) || fail "no 480x320 window"
# The pointer stays where every size of the window covers it, so that the
# keys always go to the window of the moment.
xdotool mousemove --window "$win" 20 20
sleep 0.5

for _ in 1 2 3; do press Down; done
press Return
press Right
win=$(window_sized 960 640) || fail "Right on the window scale did not grow the window to 960x640"
sleep 0.3
grep -q '^scale = 2$' "$settings" || fail "the scale is not saved: $(cat "$settings" 2>/dev/null)"
press Right
win=$(window_sized 1440 960) || fail "Right again did not grow the window to 1440x960"
sleep 0.3
press Left
win=$(window_sized 960 640) || fail "Left did not shrink the window to 960x640"
sleep 0.3
pass "Options: Right grows the window at once, Left shrinks it, the scale is saved"

press Escape
sleep 0.3
press space
sleep 0.5
shot "$win" "$E2E_TMP/prelevel.png"
"$CONVERT" "$dir/res/prelevel.bmp" -filter point -resize 200% "$E2E_TMP/prelevel2.png"
[ "$(differ "$E2E_TMP/prelevel.png" "$E2E_TMP/prelevel2.png" 960x60+0+0)" = 0 ] || fail "Space on the title after the options did not play"
pass "back on the title, Space plays"

xdotool keydown Escape
wait_game 5
xdotool keyup Escape
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
start_game "$dir"
window_sized 960 640 >/dev/null || fail "the next start did not open the window at the saved 2x"
pass "the next start opens at the saved scale"
