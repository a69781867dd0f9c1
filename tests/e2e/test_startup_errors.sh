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
