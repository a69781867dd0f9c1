# A World that cannot be built at start-up (the cat's sheet is missing) shows
# the reason in a message box and ends with status -1 (255).
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
rm "$dir/res/cat.bmp"
start_game "$dir"
text=$(message_text 10)
[ "$text" = "Bitmap can't be NULL" ] || fail "message was '$text'"
pass "message box says: $text"
close_message
wait_game 10; status=$GAME_STATUS
[ "$status" = 255 ] || fail "status $status, expected 255"
pass "status 255 after the message"

# Started in a folder without res/ (the program alone, away from its build
# folder), the game names where it looked and how to start it, on stderr and
# in a message box, and ends with status 255.
mkdir -p "$E2E_TMP/alone" "$E2E_TMP/nowhere"
cp "$POUNCE_BIN" "$E2E_TMP/alone/pounce"
(cd "$E2E_TMP/nowhere" && exec "$E2E_TMP/alone/pounce") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
text=$(message_text 10)
case $text in
  *"$E2E_TMP/nowhere (the folder it was started from)"*"cd build && ./pounce"*) ;;
  *) fail "message box was '$text'" ;;
esac
close_message
wait_game 10; status=$GAME_STATUS
[ "$status" = 255 ] || fail "status $status without res/, expected 255"
grep -q "^pounce: The game's data (its res/ folder) is not in .*$E2E_TMP/nowhere (the folder it was started from)" \
  "$E2E_TMP/game.err" || fail "stderr without res/: $(cat "$E2E_TMP/game.err")"
pass "without res/ the game names the folder it looked in, on stderr and in a box, status 255"
