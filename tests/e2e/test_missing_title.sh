# A title picture that cannot be read leaves a black screen that still
# blinks its prompt; the game goes on as usual.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
rm "$dir/res/start.bmp"
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160

lit=0; dark=0
for i in $(seq 12); do
  shot "$win" "$E2E_TMP/t$i.png"
  [ "$(pixel "$E2E_TMP/t$i.png" 10 10)" = "0,0,0" ] || fail "the screen is not black without res/start.bmp"
  "$CONVERT" "$E2E_TMP/t$i.png" -crop 210x25+270+295 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: >"$E2E_TMP/max"
  if [ "$(cat "$E2E_TMP/max")" = 0 ]; then dark=$((dark + 1)); else lit=$((lit + 1)); fi
  sleep 0.1
done
[ "$lit" -gt 0 ] && [ "$dark" -gt 0 ] || fail "prompt not blinking on the black title (lit $lit, dark $dark)"
pass "black title with a blinking prompt"

press space
xdotool keydown Escape
wait_game 5; status=$GAME_STATUS
[ "$status" = 0 ] || fail "status $status after Esc"
pass "plays on and quits with status 0"
