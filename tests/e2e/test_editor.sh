# pounce --edit: a new level opens in the editor; keys move the exit nearer,
# Ctrl+S writes exactly that level; Enter plays it and walking right reaches
# the exit, which brings the editor back as it was; changes left unsaved
# are asked about once; a file that is no level is refused before a window
# opens.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)

echo "no grid here" >"$dir/notalevel.txt"
before=$(xdotool search --onlyvisible --name '' 2>/dev/null || true)
set +e
(cd "$dir" && timeout 20 "$POUNCE_BIN" --edit notalevel.txt) >"$E2E_TMP/refused.out" 2>"$E2E_TMP/refused.err"
status=$?
set -e
[ "$status" = 2 ] || fail "a file that is no level ended with status $status, not 2"
grep -q "notalevel.txt: no \"grid\" line" "$E2E_TMP/refused.err" || fail "no reason on stderr: $(cat "$E2E_TMP/refused.err")"
[ "$(xdotool search --onlyvisible --name '' 2>/dev/null || true)" = "$before" ] || fail "a window opened for a file that is no level"
pass "a file that is no level is refused with status 2, no window"

start_game "$dir" --edit mine.txt
win=$(game_window)
xdotool mousemove --window "$win" 470 10
sleep 1
[ ! -e "$dir/mine.txt" ] || fail "the editor wrote the new level before Ctrl+S"

# The cursor starts on the spawn (column 1 of the floor row); the exit is
# twelve cells right. Pick it, erase it, and place it five cells from the spawn.
for _ in $(seq 12); do press Right; done
press p
press Delete
for _ in $(seq 7); do press Left; done
press space
shot "$win" "$E2E_TMP/edited.png"
xdotool keydown ctrl; press s; xdotool keyup ctrl
for _ in $(seq 50); do [ -e "$dir/mine.txt" ] && break; sleep 0.1; done
cat >"$E2E_TMP/expected.txt" <<'LEVEL'
# A new level. Draw it in the game: pounce --edit FILE.txt
grid
SSSSSSSSSSSSSSS
S.............S
S.............S
S.............S
S@....E.......S
GGGGGGGGGGGGGGG
LEVEL
cmp "$E2E_TMP/expected.txt" "$dir/mine.txt" || fail "the saved level is not the edited one: $(cat "$dir/mine.txt")"
pass "keys edit the level and Ctrl+S saves exactly it"
grep -q "^last_file *= *.*mine.txt" "$XDG_CONFIG_HOME/pounce/pounce.cfg" || fail "the settings do not name the level last edited"
pass "the settings keep the level last edited"

# The level view (above the palette and status) before playing.
shot "$win" "$E2E_TMP/before.png"
press Return
sleep 0.5
shot "$win" "$E2E_TMP/playing.png"
[ "$(differ "$E2E_TMP/playing.png" "$E2E_TMP/before.png" 480x320+0+0)" != 0 ] || fail "Enter did not start the test-play"
xdotool keydown Right
back=""
for _ in $(seq 100); do
  sleep 0.1
  shot "$win" "$E2E_TMP/after.png"
  if [ "$(differ "$E2E_TMP/after.png" "$E2E_TMP/before.png" 480x296+0+0)" = 0 ]; then back=yes; break; fi
done
xdotool keyup Right
# Keys held when a test-play ends act only once every key is up: let the
# editor see them all up before the next presses.
sleep 0.5
[ -n "$back" ] || fail "walking right in the test-play did not reach the exit and come back to the editor"
pass "Enter plays the level; its exit brings the editor back at the same place"

# A change left unsaved: the first Esc asks, the second leaves; the file
# keeps what was saved.
press Right
press space
press Escape
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc left the editor with changes unsaved without asking"
press Escape
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "leaving the editor ended with status $GAME_STATUS"
cmp "$E2E_TMP/expected.txt" "$dir/mine.txt" || fail "leaving without saving changed the file"
pass "unsaved changes are asked about once; the second Esc leaves with status 0"

[ -z "$(game_lines)" ] || fail "the editor said: $(game_lines)"

# The title's Editor opens the level last edited, as --edit opens it.
start_game "$dir" --edit mine.txt
win=$(game_window)
sleep 1
shot "$win" "$E2E_TMP/opened.png"
press Escape
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "leaving the editor ended with status $GAME_STATUS"
start_game "$dir"
win=$(game_window)
sleep 1
press Down
press Down
press Return
same=""
for _ in $(seq 50); do
  sleep 0.1
  shot "$win" "$E2E_TMP/fromtitle.png"
  if [ "$(differ "$E2E_TMP/fromtitle.png" "$E2E_TMP/opened.png" 480x296+0+0)" = 0 ]; then same=yes; break; fi
done
[ -n "$same" ] || fail "the title's Editor did not open the level last edited"
press Escape
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "leaving the editor from the title ended the game"
pass "the title's Editor opens the level last edited, and Esc goes back to the title"
press Escape
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "Esc on the title ended with status $GAME_STATUS"

# Two editors on one file: the second to save finds it changed on disk and
# asks instead of writing over the first one's change; L loads the file,
# keeping the second one's change beside it, and a save then holds both.
cp "$E2E_TMP/expected.txt" "$dir/both.txt"
start_game "$dir" --edit both.txt
first=$(game_window)
first_pid=$GAME_PID
# The second editor's window is one that was not there before it started (a
# game may show more than one window of its size).
sleep 0.5
windows_before=" $(xdotool search --onlyvisible --name '' 2>/dev/null | tr '\n' ' ') "
(cd "$dir" && exec "$POUNCE_BIN" --edit both.txt) >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.err" &
second_pid=$!
second=""
for _ in $(seq 300); do
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    [[ $windows_before == *" $id "* ]] && continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 480' &&
      xwininfo -id "$id" 2>/dev/null | grep -q 'Height: 320' && second=$id
  done
  [ -n "$second" ] && break
  sleep 0.05
done
[ -n "$second" ] || fail "the second editor opened no window"
sleep 1.5
xdotool windowfocus --sync "$first"
press Up
press space
xdotool keydown ctrl; press s; xdotool keyup ctrl
for _ in $(seq 50); do grep -qx 'SG............S' "$dir/both.txt" && break; sleep 0.1; done
grep -qx 'SG............S' "$dir/both.txt" || fail "the first editor did not save: $(cat "$dir/both.txt")"
xdotool windowfocus --sync "$second"
press Right
press Up
press space
xdotool keydown ctrl; press s; xdotool keyup ctrl
sleep 1
grep -qx 'SG............S' "$dir/both.txt" || fail "the second editor saved over the first one's change"
shot "$second" "$E2E_TMP/asked.png"
pass "the second editor on one file does not save over the first one's change"
press l
for _ in $(seq 50); do grep -qsx 'S.G...........S' "$dir/both.txt.unsaved" && break; sleep 0.1; done
grep -qx 'S.G...........S' "$dir/both.txt.unsaved" || fail "loading the file did not keep the second editor's change"
press space
xdotool keydown ctrl; press s; xdotool keyup ctrl
for _ in $(seq 50); do grep -qx 'SGG...........S' "$dir/both.txt" && break; sleep 0.1; done
grep -qx 'SGG...........S' "$dir/both.txt" || fail "the file does not hold both editors' changes: $(cat "$dir/both.txt")"
pass "L loads the other editor's save, and a save then holds both changes"
press Escape
set +e; wait "$second_pid"; status=$?; set -e
[ "$status" = 0 ] || fail "the second editor ended with status $status"
xdotool windowfocus --sync "$first"
press Escape
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "the first editor ended with status $GAME_STATUS"
