# The real game on the machines a player may have: desktops of 8, 15, 16 and
# 24 bits, a screen smaller than the window, no HOME or one that does not
# exist, closed output streams, and a folder without res. Each row is driven
# title -> pre-level -> play -> Esc, or shows its start-up message and ends
# with status 255; none may crash, hang or leave a message box behind.
source "$(dirname "$0")/lib.sh"

# screen | how the game is started | expected ("plays" or "start:TEXT", a
# pattern of the message box's text)
ROWS=(
  "800x600x24|plain|plays"
  "800x600x16|plain|plays"
  "800x600x15|plain|plays"
  "800x600x8|plain|plays"
  "320x200x24|plain|plays"
  "800x600x24|no-home|plays"
  "800x600x24|missing-home|plays"
  "800x600x24|closed-output|plays"
  "800x600x24|no-res|start:The game's data (its res/ folder) is not in *the folder it was started from*cd build && ./pounce*"
)

# launch <dir> <how>: start_game, with the environment the row asks for.
launch() {
  local dir=$1 how=$2
  keep_game_stderr
  case $how in
    plain | no-res) (cd "$dir" && exec "$POUNCE_BIN") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" & ;;
    no-home) (cd "$dir" && exec env -u HOME "$POUNCE_BIN") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" & ;;
    missing-home) (cd "$dir" && exec env HOME="$E2E_TMP/no/such/home" "$POUNCE_BIN") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" & ;;
    closed-output) (cd "$dir" && exec "$POUNCE_BIN" >&- 2>&-) & ;;
  esac
  GAME_PID=$!
}

failed=0
for row in "${ROWS[@]}"; do
  IFS='|' read -r screen how expect <<<"$row"
  start_xvfb "$screen"
  dir=$(make_game_dir)
  [ "$how" = no-res ] && rm -rf "$dir/res"
  launch "$dir" "$how"
  why=""
  case $expect in
    start:*)
      text=$(message_text 15)
      # The expected text is a pattern.
      [[ $text == ${expect#start:} ]] || why="start-up message '$text'"
      close_message
      wait_game 10
      [ -n "$why" ] || [ "$GAME_STATUS" = 255 ] || why="status $GAME_STATUS, expected 255" ;;
    plays)
      win=$(game_window)
      xdotool mousemove --window "$win" 10 10
      press space
      press space
      xdotool keydown Right; sleep 0.4; xdotool key space; sleep 0.3; xdotool keyup Right
      text=$(open_message_text)
      [ -z "$text" ] || why="a message box: '$text'"
      [ -n "$why" ] || {
        xdotool keydown Escape; wait_game 10; xdotool keyup Escape
        [ "$GAME_STATUS" = 0 ] || why="status $GAME_STATUS after Esc"
      } ;;
  esac
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    close_message; kill "$GAME_PID" 2>/dev/null || true; wait "$GAME_PID" 2>/dev/null || true
  fi
  GAME_PID=""
  stop_xvfb
  if [ -z "$why" ]; then
    printf 'ok   %-11s %-14s %s\n' "$screen" "$how" "$expect"
  else
    failed=$((failed + 1))
    printf 'FAIL %-11s %-14s %s: %s\n' "$screen" "$how" "$expect" "$why"
  fi
done
[ "$failed" = 0 ] || fail "$failed of ${#ROWS[@]} environments failed"
pass "every environment behaves as its row says"
