# Pause in the real game: P pauses play under a dark band and P goes on;
# the window losing focus pauses play and getting it back does not resume
# it; while paused the cat does not move under the arrow keys.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space; press space
band_is "$win" no || fail "play starts paused"

press p
band_is "$win" yes || fail "P did not pause"
shot "$win" "$E2E_TMP/paused.png"
xdotool keydown Right; sleep 1; xdotool keyup Right
shot "$win" "$E2E_TMP/paused-after.png"
[ "$(differ "$E2E_TMP/paused.png" "$E2E_TMP/paused-after.png")" = 0 ] || fail "the picture moved while paused"
pass "P pauses; nothing moves under the keys"

press p
band_is "$win" no || fail "P did not go on"
xdotool keydown Right; sleep 0.6; xdotool keyup Right
shot "$win" "$E2E_TMP/moved.png"
[ "$(differ "$E2E_TMP/paused.png" "$E2E_TMP/moved.png" 480x100+0+200)" != 0 ] || fail "the cat does not walk after the pause"
pass "P goes on and play answers the keys"

# Another window takes the focus, as a click on it would under a window
# manager.
xmessage -geometry +600+500 "another window" 2>/dev/null &
other_pid=$!
other=""
for _ in $(seq 100); do
  other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1 || true)
  [ -n "$other" ] && break
  sleep 0.05
done
[ -n "$other" ] || fail "no other window to focus"
xdotool windowfocus "$other"
band_is "$win" yes || fail "losing focus did not pause"
kill "$other_pid"; wait "$other_pid" 2>/dev/null || true
xdotool windowfocus "$win"
xdotool mousemove --window "$win" 240 160
sleep 1
band_is "$win" yes || fail "play resumed by itself"
press Pause
band_is "$win" no || fail "the Pause key did not go on"
pass "losing focus pauses; only a key goes on"

quit_by_escape 5
pass "Esc quits with status 0"
