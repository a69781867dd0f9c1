# Nothing the player made is lost when the display goes. The X server killed
# in a pack's second level, the first one finished, keeps what SIGTERM
# keeps: the best time, the progress and the --record recording; the game
# ends with status 1 and one line. In the editor the unsaved changes are
# kept beside the file, with the X server killed and with the window
# destroyed from outside; an editor with nothing unsaved writes nothing.
source "$(dirname "$0")/lib.sh"

dir=$(make_game_dir)
pack="$E2E_TMP/corridors"
mkdir -p "$pack"
printf 'name = Corridors\nlevel = first.txt\nlevel = second.txt\n' >"$pack/pack.cfg"
cat >"$pack/first.txt" <<'LEVEL'
grid
SSSSSSSSSS
S........S
S@......ES
SSSSSSSSSS
LEVEL
cp "$pack/first.txt" "$pack/second.txt"
data="$XDG_DATA_HOME/pounce"

# expect <what> <status> <stderr lines>
expect() {
  wait_game 10
  [ "$GAME_STATUS" = "$2" ] || fail "$1: status $GAME_STATUS, not $2; stderr: $(cat "$E2E_TMP/game.err")"
  [ "$(game_lines)" = "$3" ] || fail "$1: stderr '$(game_lines)', not '$3'"
}

start_xvfb
start_game "$dir" --pack "$pack" --record "$E2E_TMP/run.rec"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space
press space
# Right through the first level to the second one's pre-level screen, and
# into its play.
xdotool keydown Right; sleep 3; xdotool keyup Right
press space
stop_xvfb
expect "the X server killed in play" 1 "pounce: the pack 'Corridors' is unproven: no certificate (pounce-levelcheck --pack writes one)
pounce: the display went away"
[ -s "$E2E_TMP/run.rec" ] || fail "the recording of the game was lost with the display"
grep -qx 'pack Corridors' "$E2E_TMP/run.rec" || fail "the recording is not the pack's game: $(head -n5 "$E2E_TMP/run.rec")"
[ "$(sed -n '/^\[finished\]/,$p' "$data/progress.cfg" 2>/dev/null | grep -c ' = ')" = 1 ] ||
  fail "the pack's progress was lost with the display"
grep -Eq -- '-(shovel|rocket|hook) = [0-9]+$' "$data/bests.cfg" 2>/dev/null || fail "the finished level's best time was lost with the display"
pass "a display lost in play keeps the best time, the progress and the recording, with status 1"

# The editor: a change left unsaved, then the X server killed.
start_xvfb
start_game "$dir" --edit mine.txt
win=$(game_window)
sleep 0.5
press Up
press space
sleep 0.3
stop_xvfb
expect "the X server killed in the editor" 1 "pounce: the display went away
pounce: the level's unsaved changes are kept in mine.txt.unsaved"
[ ! -e "$dir/mine.txt" ] || fail "the lost display saved over the level itself"
grep -qx 'S@...........ES' "$dir/mine.txt.unsaved" && grep -qx 'SG............S' "$dir/mine.txt.unsaved" ||
  fail "the kept changes are not the editor's: $(cat "$dir/mine.txt.unsaved" 2>/dev/null)"
pass "a display lost in the editor keeps its unsaved changes beside the file, with status 1"

# The window destroyed from outside, the connection left open: the same.
start_xvfb
start_game "$dir" --edit other.txt
win=$(game_window)
sleep 0.5
press Up
press space
sleep 0.3
xdotool windowclose "$win"
expect "the editor's window destroyed" 1 "pounce: the window went away
pounce: the level's unsaved changes are kept in other.txt.unsaved"
grep -qx 'SG............S' "$dir/other.txt.unsaved" || fail "the kept changes are not the editor's"
pass "the editor's window destroyed from outside ends it with status 1, its changes kept"

cp "$pack/first.txt" "$dir/third.txt"
start_game "$dir" --edit third.txt
win=$(game_window)
sleep 0.5
xdotool windowclose "$win"
expect "the untouched editor's window destroyed" 1 "pounce: the window went away"
[ ! -e "$dir/third.txt.unsaved" ] || fail "an editor with nothing unsaved wrote third.txt.unsaved"
pass "an editor with nothing unsaved keeps nothing"
