# The controls screen in the real game: from the title's menu to Options, to
# Controls, the jump action given Z by pressing it; the choice is saved in
# [keys], the pre-level screen now goes on with Z and no longer with Space,
# and Z makes the cat jump in play. A key another action has is refused.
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

# Title: Options is the fourth entry; in Options, Controls the tenth; in
# Controls, jump the fourth.
pressn Down 3; press Return
pressn Down 9; press Return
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

# Space on the title still plays; the pre-level screen waits for the jump key.
press space
sleep 0.3
shot "$win" "$E2E_TMP/prelevel.png"
press space
sleep 0.5
shot "$win" "$E2E_TMP/prelevel2.png"
[ "$(differ "$E2E_TMP/prelevel.png" "$E2E_TMP/prelevel2.png" 480x200+0+0)" = 0 ] || fail "Space went on from the pre-level screen"
press z
sleep 1.5
shot "$win" "$E2E_TMP/play.png"
[ "$(differ "$E2E_TMP/prelevel.png" "$E2E_TMP/play.png")" != 0 ] || fail "Z did not go on into play"
pass "the pre-level screen goes on with Z, not Space"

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

xdotool keydown Escape
wait_game 5
xdotool keyup Escape
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
pass "Esc quits"
