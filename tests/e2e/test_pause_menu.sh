# The pause band's menu in the real game: P pauses with the cursor on
# Resume and Space goes on without a jump; Down and Enter restart the level
# (a life icon goes); Quit to title brings the title back; Esc still quits.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 20 20
press space; press space
wait_lives "$win" 3 10
sleep 1

press p
band_is "$win" yes || fail "P did not pause"
shot "$win" "$E2E_TMP/paused.png"
press space
band_is "$win" no || fail "Space on Resume did not go on"
sleep 0.3
shot "$win" "$E2E_TMP/resumed.png"
[ "$(differ "$E2E_TMP/paused.png" "$E2E_TMP/resumed.png" 480x100+0+210)" = 0 ] || fail "the Space that resumed made the cat jump"
pass "the band's cursor rests on Resume; Space goes on, without a jump"

press p
band_is "$win" yes || fail "P did not pause again"
press Down; press Return
band_is "$win" no || fail "Restart level did not go on"
wait_lives "$win" 2 10
pass "Restart level costs a life, as R does"

press p
band_is "$win" yes || fail "P did not pause a third time"
press Down; press Down; press Down; press Return
sleep 0.5
shot "$win" "$E2E_TMP/title.png"
[ "$(title_differs "$E2E_TMP/title.png" "$dir/res/start.bmp")" = 0 ] || fail "Quit to title did not bring the title back"
pass "Quit to title brings the title back"

press space; press space
wait_lives "$win" 3 10
press p
band_is "$win" yes || fail "P did not pause in the new game"
xdotool keydown Escape
wait_game 5
xdotool keyup Escape
[ "$GAME_STATUS" = 0 ] || fail "Esc in the pause band ended the game with status $GAME_STATUS"
pass "a new game after the title has three lives; Esc quits from the band"
