# The controls screen in the real game: from the title's menu to Options, to
# Controls, the jump action given Z by pressing it; the choice is saved in
# [keys], the pre-level screen now goes on with Z (and Space and Enter),
# and Z makes the cat jump in play. A key another action has is refused.
# The title's How to play opens the help board, Levels the level select, and
# Quit quits.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
settings="$XDG_CONFIG_HOME/pounce/pounce.cfg"
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 470 10
sleep 0.5

# pressn <key> <times>
pressn() { for _ in $(seq "$2"); do press "$1"; done; }

# Title: Options is the fourth entry; in Options, Controls the eleventh; in
# Controls, jump the fourth.
pressn Down 3; press Return
pressn Down 10; press Return
pressn Down 3; press Return
press c
sleep 0.2
shot "$win" "$E2E_TMP/refused.png"
[ ! -f "$settings" ] || ! grep -q '^jump' "$settings" || fail "C, the item's key, was taken for jump"
press z
sleep 0.2
grep -q '^jump = Z$' "$settings" || fail "the new jump key is not saved: $(cat "$settings" 2>/dev/null)"
pass "Z taken for jump and saved in [keys]; C (the item's) refused"

press Escape; press Escape
sleep 0.3
shot "$win" "$E2E_TMP/back.png"
[ "$(title_differs "$E2E_TMP/back.png" "$dir/res/start.bmp")" = 0 ] || fail "Esc twice did not come back to the title"
pass "Esc goes back to the options, then to the title"

# Space on the title still plays; the pre-level screen goes on with the jump
# key in force (Space and Enter go on from every screen too).
press space
sleep 0.3
shot "$win" "$E2E_TMP/prelevel.png"
press z
sleep 1.5
shot "$win" "$E2E_TMP/play.png"
[ "$(differ "$E2E_TMP/prelevel.png" "$E2E_TMP/play.png")" != 0 ] || fail "Z did not go on into play"
pass "the pre-level screen goes on with Z"

sleep 0.5
shot "$win" "$E2E_TMP/idle.png"
xdotool keydown space; sleep 0.3
shot "$win" "$E2E_TMP/space.png"
xdotool keyup space
[ "$(differ "$E2E_TMP/idle.png" "$E2E_TMP/space.png" 480x260+0+60)" -lt 200 ] || fail "Space still jumps"
xdotool keydown z; sleep 0.3
shot "$win" "$E2E_TMP/jump.png"
xdotool keyup z
[ "$(differ "$E2E_TMP/idle.png" "$E2E_TMP/jump.png" 480x260+0+60)" -gt 200 ] || fail "Z did not make the cat jump"
pass "Z jumps in play, Space no longer does"

quit_by_escape 5
pass "Esc quits"

start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 470 10
sleep 0.5
pressn Down 4; press Return
sleep 0.2
shot "$win" "$E2E_TMP/help.png"
[ "$(pixel "$E2E_TMP/help.png" 12 160)" = "40,30,34" ] || fail "How to play shows no help board"
press F1
pressn Up 3; press Return
sleep 0.3
shot "$win" "$E2E_TMP/levels.png"
[ "$(title_differs "$E2E_TMP/levels.png" "$dir/res/start.bmp")" != 0 ] || fail "Levels did not open the level select"
press Escape
sleep 0.3
shot "$win" "$E2E_TMP/back2.png"
[ "$(title_differs "$E2E_TMP/back2.png" "$dir/res/start.bmp")" = 0 ] || fail "Esc did not leave the level select"
# Back on the title the cursor rests on Play; Up wraps to Quit.
press Up; press Return
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "Quit in the title's menu ended the game with status $GAME_STATUS"
pass "How to play opens the help board, Levels the level select, Quit quits with status 0"
