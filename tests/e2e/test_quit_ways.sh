# Every way a desktop ends a program ends the game cleanly, on the title
# screen and in play, ten times each so that an occasional failure shows:
# the window's close button (a real WM_DELETE_WINDOW message) quits as Esc
# does with status 0; SIGINT, SIGTERM and SIGHUP go through the ordinary
# shutdown with status 128 + the signal and one line on stderr; a display
# connection that breaks (the window's client killed, the X server killed)
# or a window destroyed from outside ends the game within seconds with
# status 1 and one line, never a hang or a crash.
source "$(dirname "$0")/lib.sh"

WMCLOSE="$BUILD_DIR/tests/pounce_wmclose"
[ -x "$WMCLOSE" ] || fail "$WMCLOSE is missing (build the pounce_wmclose target)"
ROUNDS=10

# The game's own lines on stderr (the sound library may add its own), but
# the note that it plays silently, which depends on the machine.
# Starts the game and, on odd rounds, goes into play first.
start_round() {
  local round=$1
  start_game "$dir"
  win=$(game_window)
  xdotool mousemove --window "$win" 240 160
  if [ $((round % 2)) = 1 ]; then
    press space; press space
  fi
}

# expect <what> <status> <stderr line or "">
expect() {
  local what=$1 status=$2 line=$3
  wait_game 10
  [ "$GAME_STATUS" = "$status" ] || fail "$what: status $GAME_STATUS, not $status; stderr: $(cat "$E2E_TMP/game.err")"
  [ "$(game_lines)" = "$line" ] || fail "$what: stderr '$(game_lines)', not '$line'"
}

start_xvfb
dir=$(make_game_dir)

for round in $(seq $ROUNDS); do
  start_round "$round"
  "$WMCLOSE" "$win"
  expect "close button, round $round" 0 ""
done
pass "the close button quits with status 0 ($ROUNDS times)"

signals=(INT TERM HUP)
numbers=(2 15 1)
for round in $(seq $((ROUNDS * 3))); do
  i=$(( (round - 1) % 3 ))
  start_round "$round"
  kill -"${signals[$i]}" "$GAME_PID"
  expect "SIG${signals[$i]}, round $round" $((128 + numbers[i])) "pounce: ended by SIG${signals[$i]}"
done
pass "SIGINT, SIGTERM and SIGHUP end the game with 128 + the signal ($ROUNDS times each)"

for round in $(seq $ROUNDS); do
  start_round "$round"
  xdotool windowkill "$win"
  expect "window killed, round $round" 1 "pounce: the display went away"
done
pass "a killed window ends the game with status 1 ($ROUNDS times)"

for round in $(seq $ROUNDS); do
  start_round "$round"
  xdotool windowclose "$win"   # destroys the window, the connection stays
  expect "window destroyed, round $round" 1 "pounce: the window went away"
done
pass "a window destroyed from outside ends the game with status 1 ($ROUNDS times)"

# Whether a write to the dead server's socket comes before Xlib reads the end
# of the connection is a race: when it does, SIGPIPE would end the game with
# status 141 and no word. The game ignores it, which is checked here every
# round, not only in the rounds that lose the race.
ignores_sigpipe() {
  local mask
  mask=$(awk '/^SigIgn:/ {print $2}' "/proc/$GAME_PID/status")
  (( 0x$mask & (1 << 12) ))
}

for round in $(seq $ROUNDS); do
  start_round "$round"
  ignores_sigpipe || fail "X server killed, round $round: the game does not ignore SIGPIPE"
  stop_xvfb
  expect "X server killed, round $round" 1 "pounce: the display went away"
  start_xvfb
done
pass "a killed X server ends the game with status 1 ($ROUNDS times)"
