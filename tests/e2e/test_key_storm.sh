# The real game under a minute of random key presses and releases (a fixed
# seed, so every run sends the same storm), then Esc: it must still answer,
# open no message box, leave no core and end with status 0. The storm may
# pick Quit in the title's menu (Up, then Space): that ending must be status
# 0 too, and the game is started again for the rest of the storm.
source "$(dirname "$0")/lib.sh"

STORM_SECONDS=60
RANDOM=4242
# The game's keys and a few it ignores. Never Esc (it quits) nor Ctrl or Alt
# (Ctrl+Alt+End is the library's own way out).
KEYS=(Left Right Up space c Left Right space c Down Return x p Tab F1 Shift_L)

start_xvfb
dir=$(make_game_dir)
before=$(cd "$dir" && find . -printf '%p %s %T@\n' | sort)
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.5
rss_before=$(game_rss_kb)

declare -A held=()
events=0
quits=0
end=$((SECONDS + STORM_SECONDS))
while [ "$SECONDS" -lt "$end" ]; do
  k=${KEYS[RANDOM % ${#KEYS[@]}]}
  if [ -n "${held[$k]:-}" ]; then
    xdotool keyup "$k"; unset "held[$k]"
  else
    xdotool keydown "$k"; held[$k]=1
  fi
  events=$((events + 1))
  sleep "0.0$((RANDOM % 10))"
  if ! kill -0 "$GAME_PID" 2>/dev/null; then
    wait_game 1
    [ "$GAME_STATUS" = 0 ] || fail "the game ended during the storm with status $GAME_STATUS"
    for k in "${!held[@]}"; do xdotool keyup "$k"; done
    held=()
    quits=$((quits + 1))
    start_game "$dir"
    sleep 1   # the storm's options may have left it fullscreen or larger
  fi
  if [ $((events % 200)) = 0 ]; then
    [ -z "$(open_message_text)" ] || fail "a message box opened: $(open_message_text)"
  fi
done
for k in "${!held[@]}"; do xdotool keyup "$k"; done
sleep 0.5

kill -0 "$GAME_PID" 2>/dev/null || { wait_game 1; fail "the game ended during the storm with status $GAME_STATUS"; }
[ -z "$(open_message_text)" ] || fail "a message box opened: $(open_message_text)"
rss_after=$(game_rss_kb)
pass "$events key events in $STORM_SECONDS s ($quits quits from the title's menu), the game still runs"

xdotool keydown Escape
wait_game 10; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "Esc after the storm ended the game with status $status"
pass "Esc quits with status 0"

after=$(cd "$dir" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the game folder changed: $(diff <(echo "$before") <(echo "$after") | head -5)"
pass "no core and nothing written"
echo "key storm: $events events in $STORM_SECONDS s, RSS $rss_before -> $rss_after KiB"
