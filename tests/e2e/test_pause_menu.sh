# The pause band's menu in the real game: P pauses with the cursor on
# Resume and Space goes on without a jump; Down and Enter restart the level
# (a life icon goes); Quit to title brings the title back; Esc still quits.
source "$(dirname "$0")/lib.sh"

BAND="0,0,0"   # the pause band across the middle of the play view
band_is() {
  local want=$1 seen
  for _ in $(seq 50); do
    shot "$win" "$E2E_TMP/now.png"
    seen=$(pixel "$E2E_TMP/now.png" 240 130)
    if { [ "$want" = yes ] && [ "$seen" = "$BAND" ]; } || { [ "$want" = no ] && [ "$seen" != "$BAND" ]; }; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

start_xvfb
dir=$(make_game_dir)
"$CONVERT" "$dir/res/itemset.bmp" -crop 32x32+96+0 +repage -transparent '#ff00ff' "$E2E_TMP/life.png"
# lives_shown: how many life icons the play view shows.
lives_shown() {
  local n=0 x
  shot "$win" "$E2E_TMP/lives.png"
  while [ "$n" -lt 3 ]; do
    x=$((10 + 32 * n))
    "$CONVERT" "$E2E_TMP/lives.png" -crop "32x32+$x+10" +repage "$E2E_TMP/spot.png"
    "$CONVERT" "$E2E_TMP/spot.png" "$E2E_TMP/life.png" -composite "$E2E_TMP/laid.png"
    [ "$(differ "$E2E_TMP/spot.png" "$E2E_TMP/laid.png")" = 0 ] || break
    n=$((n + 1))
  done
  echo "$n"
}
wait_lives() {
  local seen
  for _ in $(seq 40); do
    seen=$(lives_shown)
    [ "$seen" = "$1" ] && return
    sleep 0.25
  done
  fail "expected $1 life icons, the play view shows $seen"
}

start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 20 20
press space; press space
wait_lives 3
sleep 1

press p
band_is yes || fail "P did not pause"
shot "$win" "$E2E_TMP/paused.png"
press space
band_is no || fail "Space on Resume did not go on"
sleep 0.3
shot "$win" "$E2E_TMP/resumed.png"
[ "$(differ "$E2E_TMP/paused.png" "$E2E_TMP/resumed.png" 480x100+0+210)" = 0 ] || fail "the Space that resumed made the cat jump"
pass "the band's cursor rests on Resume; Space goes on, without a jump"

press p
band_is yes || fail "P did not pause again"
press Down; press Return
band_is no || fail "Restart level did not go on"
wait_lives 2
pass "Restart level costs a life, as R does"

press p
band_is yes || fail "P did not pause a third time"
press Down; press Down; press Down; press Return
sleep 0.5
shot "$win" "$E2E_TMP/title.png"
[ "$(title_differs "$E2E_TMP/title.png" "$dir/res/start.bmp")" = 0 ] || fail "Quit to title did not bring the title back"
pass "Quit to title brings the title back"

press space; press space
wait_lives 3
press p
band_is yes || fail "P did not pause in the new game"
xdotool keydown Escape
wait_game 5
xdotool keyup Escape
[ "$GAME_STATUS" = 0 ] || fail "Esc in the pause band ended the game with status $GAME_STATUS"
pass "a new game after the title has three lives; Esc quits from the band"
