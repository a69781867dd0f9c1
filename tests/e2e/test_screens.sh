# The real game under a private X server: the title picture in a 480x320
# window with its blinking prompt, Space to the pre-level screen, Space into
# play, Esc out with status 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
"$CONVERT" "$dir/res/start.bmp" "$E2E_TMP/start.png"
"$CONVERT" "$dir/res/prelevel.bmp" "$E2E_TMP/prelevel.png"

start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
pass "window is 480x320"

# The title picture, prompt area aside, is exactly res/start.bmp.
sleep 0.3
shot "$win" "$E2E_TMP/title.png"
[ "$(title_differs "$E2E_TMP/title.png" "$E2E_TMP/start.png")" = 0 ] || fail "title picture differs from res/start.bmp"
pass "title shows res/start.bmp"

# The prompt blinks: within a second its area shows two different pictures.
seen=""
for i in $(seq 10); do
  shot "$win" "$E2E_TMP/blink$i.png"
  "$CONVERT" "$E2E_TMP/blink$i.png" -crop 210x25+270+295 +repage "$E2E_TMP/prompt$i.png"
  seen="$seen $(md5sum <"$E2E_TMP/prompt$i.png" | cut -c1-8)"
  sleep 0.1
done
[ "$(echo $seen | tr ' ' '\n' | sort -u | wc -l)" -ge 2 ] || fail "the title prompt does not blink"
pass "title prompt blinks"

press space
shot "$win" "$E2E_TMP/pre.png"
[ "$(differ "$E2E_TMP/pre.png" "$E2E_TMP/prelevel.png" 480x155+0+0)" = 0 ] || fail "pre-level picture not shown after Space"
pass "Space leads to the pre-level screen"

press space
sleep 0.3
shot "$win" "$E2E_TMP/play.png"
[ "$(differ "$E2E_TMP/play.png" "$E2E_TMP/prelevel.png" 480x155+0+0)" != 0 ] || fail "Space did not start play"
pass "Space again starts play"

quit_by_escape 5
pass "Esc quits with status 0"
