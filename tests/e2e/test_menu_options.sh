# The options screen in the real game: picked from the title's menu, its
# first entry is the window scale, and Right grows the window at once (seen
# with xwininfo), Left shrinks it again; the scale is kept for the next
# start; the title comes back with Esc and Space on it still plays. The
# close button and SIGTERM end the game from inside Options and Controls as
# they do from the title.
source "$(dirname "$0")/lib.sh"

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

quit_by_escape 5
start_game "$dir"
window_sized 960 640 >/dev/null || fail "the next start did not open the window at the saved 2x"
pass "the next start opens at the saved scale"

# The mouse: a click on the title's Options row opens the screen, a click
# on Back leaves it.
xdotool keydown Escape; wait_game 5; xdotool keyup Escape
start_game "$dir"
win=$(window_sized 960 640) || fail "no window"
# click <x> <y>: a press held long enough for a frame to see it.
click() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }
# options_shown <is|is-not> [tenths]: whether the options' board is seen,
# waited for up to the tenths of a second (a slow build draws late).
options_shown() {
  for _ in $(seq "${2:-30}"); do
    shot "$win" "$E2E_TMP/clicked.png"
    if [ "$(pixel "$E2E_TMP/clicked.png" 480 500)" = "40,30,34" ]; then [ "$1" = is ] && return 0; else [ "$1" = is-not ] && return 0; fi
    sleep 0.1
  done
  return 1
}
sleep 1   # the title up and reading the pointer
click 80 284   # Options, at 2x
# A click the title was not yet ready for is clicked again, once.
options_shown is || { click 80 284; options_shown is; } || fail "a click on Options did not open the options"
click 60 $(((46 + 12 * 14 + 4) * 2))   # Back
options_shown is-not || fail "a click on Back did not leave the options"
xdotool mousemove --window "$win" 20 20
pass "the mouse clicks the title's Options and the options' Back"

# Closing from inside the screens: the close button (status 0), a signal
# (128 + its number), in Options and in Controls.
WMCLOSE="$BUILD_DIR/tests/pounce_wmclose"
[ -x "$WMCLOSE" ] || fail "$WMCLOSE is missing (build the pounce_wmclose target)"
xdotool keydown Escape; wait_game 5; xdotool keyup Escape
open_options() {
  start_game "$dir"
  win=$(window_sized 960 640) || fail "no window"
  xdotool mousemove --window "$win" 20 20
  sleep 0.5
  for _ in 1 2 3; do press Down; done
  press Return
  if [ "$1" = controls ]; then
    for _ in $(seq 10); do press Down; done
    press Return
  fi
  sleep 0.3
}
for where in options controls; do
  open_options "$where"
  "$WMCLOSE" "$win"
  wait_game 10
  [ "$GAME_STATUS" = 0 ] || fail "the close button in $where: status $GAME_STATUS"
  open_options "$where"
  kill -TERM "$GAME_PID"
  wait_game 10
  [ "$GAME_STATUS" = 143 ] || fail "SIGTERM in $where: status $GAME_STATUS"
  grep -q '^pounce: ended by SIGTERM$' "$E2E_TMP/game.err" || fail "SIGTERM in $where: $(cat "$E2E_TMP/game.err")"
done
pass "the close button and SIGTERM end the game from Options and Controls"
