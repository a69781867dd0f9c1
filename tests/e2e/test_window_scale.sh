# The window that grows: --scale and the saved setting open it at a whole
# factor of 480x320 bounded by the desktop, with every pixel a crisp square;
# = and keypad + grow it, - and keypad - shrink it in the middle of play,
# which goes on under the same keys; F11 and Alt+Enter switch fullscreen,
# the picture centred on black; the choice is kept for the next start; a
# garbled setting is ignored with one line.
source "$(dirname "$0")/lib.sh"

settings="$XDG_CONFIG_HOME/pounce/pounce.cfg"
quit_game() {
  local id
  id=$(xdotool search --onlyvisible --class Pounce | head -n1)
  xdotool mousemove --window "$id" 10 10
  quit_by_escape 5
}

start_xvfb 1600x1200x24   # room for 3 x 480x320, not 4
dir=$(make_game_dir)
"$CONVERT" "$dir/res/start.bmp" -filter point -resize 200% "$E2E_TMP/start2.png"

start_game "$dir" --scale 2
win=$(window_sized 960 640) || fail "--scale 2 did not open a 960x640 window"
xdotool mousemove --window "$win" 480 320
sleep 0.3
shot "$win" "$E2E_TMP/title2.png"
[ "$(title_differs "$E2E_TMP/title2.png" "$E2E_TMP/start2.png" 2)" = 0 ] || fail "the title at 2x is not res/start.bmp in 2x2 squares"
pass "--scale 2: a 960x640 window, every pixel a 2x2 square"

press space; press space
sleep 0.3
press equal
win=$(window_sized 1440 960) || fail "= did not grow the window to 1440x960"
xdotool mousemove --window "$win" 720 480
sleep 0.5
shot "$win" "$E2E_TMP/play3.png"
[ "$(pixel "$E2E_TMP/play3.png" 720 390)" != 0,0,0 ] || fail "play paused after the window grew"
xdotool keydown Right; sleep 0.8; xdotool keyup Right
sleep 0.3
shot "$win" "$E2E_TMP/play3-moved.png"
[ "$(differ "$E2E_TMP/play3.png" "$E2E_TMP/play3-moved.png")" != 0 ] || fail "the keys do nothing after the window grew"
pass "= grows the window in play; play goes on under the keys"

# Without a window manager the keys go to the window under the pointer.
point_at() { xdotool mousemove --window "$win" 100 100; }
press equal
sleep 0.5
window_sized 1440 960 >/dev/null || fail "= grew the window past the desktop"
press KP_Subtract
win=$(window_sized 960 640) || fail "keypad - did not shrink the window"
point_at
press minus
win=$(window_sized 480 320) || fail "- did not shrink the window to 480x320"
point_at
press minus
sleep 0.5
window_sized 480 320 >/dev/null || fail "- shrank the window below 480x320"
press KP_Add
win=$(window_sized 960 640) || fail "keypad + did not grow the window"
pass "the factor steps between 1 and what fits the desktop"
quit_game
grep -qx 'scale = 2' "$settings" || fail "the scale was not kept: $(cat "$settings")"

start_game "$dir"
win=$(window_sized 960 640) || fail "the kept scale 2 was not used at the next start"
pass "the chosen scale is kept for the next start"

xdotool mousemove --window "$win" 480 320
press F11
window_sized 1600 1200 >/dev/null || fail "F11 did not go fullscreen"
sleep 0.5
xwd -silent -root >"$E2E_TMP/root.xwd"; "$CONVERT" "xwd:$E2E_TMP/root.xwd" "$E2E_TMP/full.png"
[ "$(pixel "$E2E_TMP/full.png" 40 40)" = 0,0,0 ] || fail "no black border in fullscreen"
"$CONVERT" "$dir/res/start.bmp" -filter point -resize 300% "$E2E_TMP/start3.png"
"$CONVERT" "$E2E_TMP/full.png" -crop 1440x870+80+120 +repage "$E2E_TMP/full-title.png"
[ "$(title_differs "$E2E_TMP/full-title.png" "$E2E_TMP/start3.png" 3)" = 0 ] || fail "fullscreen does not show the title at 3x, centred"
grep -qx 'fullscreen = yes' "$settings" || fail "fullscreen was not kept"
press F11
win=$(window_sized 960 640) || fail "F11 did not come back to the 960x640 window"
xdotool mousemove --window "$win" 480 320
xdotool keydown Alt_L; press Return; xdotool keyup Alt_L
window_sized 1600 1200 >/dev/null || fail "Alt+Enter did not go fullscreen"
pass "F11 and Alt+Enter switch fullscreen, the picture at 3x centred on black"
quit_game

printf '[display]\nscale = banana\nfullscreen = no\n' >"$settings"
start_game "$dir"
window_sized 480 320 >/dev/null || fail "a garbled scale did not fall back to 480x320"
grep -q 'scale' "$E2E_TMP/game.err" || fail "the garbled scale was ignored without a word"
quit_game
start_game "$dir" --scale 9
window_sized 1440 960 >/dev/null || fail "--scale 9 was not bounded to what fits the desktop"
quit_game
pass "a garbled setting falls back with a line; --scale is bounded by the desktop"
