# Recorded runs in the real game: the title's demo after idle seconds,
# gone at once on any key; a game played with --record is written
# when it ends; --replay plays it back in the window to the same picture;
# a recording that is not one of this game is refused before any window
# opens, with one line and status 2. The demo and a replay carry a DEMO or
# REPLAY mark in the top right corner while they play.
source "$(dirname "$0")/lib.sh"

LIVES_REGION=120x40+0+0   # the lives icons at the top left of the play view
MARK_REGION=90x26+390+2   # the DEMO or REPLAY mark at the top right

# marked <png>: the number of pixels in the mark's gold in the mark's corner.
marked() {
  "$CONVERT" "$1" -crop "$MARK_REGION" +repage -fill black +opaque 'rgb(255,214,64)' \
    -fill white -opaque 'rgb(255,214,64)' -format '%[fx:int(mean*w*h+0.5)]' info:
}

dir=$(make_game_dir)

# Refused before the window opens: no display is needed to say so.
printf 'pounce-recording 1\nlevels 0000000000000000\nitems\nticks 0\nframes 0\nend\n' >"$E2E_TMP/foreign.rec"
printf 'not a recording\n' >"$E2E_TMP/garbled.rec"
for bad in foreign garbled missing; do
  set +e
  (cd "$dir" && env -u DISPLAY "$POUNCE_BIN" --replay "$E2E_TMP/$bad.rec") >"$E2E_TMP/bad.out" 2>"$E2E_TMP/bad.err"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "$bad recording: status $status, not 2"
  [ "$(wc -l <"$E2E_TMP/bad.err")" = 1 ] || fail "$bad recording: not one line: $(cat "$E2E_TMP/bad.err")"
  grep -q "cannot replay" "$E2E_TMP/bad.err" || fail "$bad recording: $(cat "$E2E_TMP/bad.err")"
done
pass "a foreign, garbled or missing recording is refused with one line and status 2"

# --record refuses what a save may not replace, before the window opens.
mkdir -p "$E2E_TMP/a-folder.rec"
mkfifo "$E2E_TMP/a-fifo.rec"
for target in /dev/null "$E2E_TMP/a-folder.rec" "$E2E_TMP/a-fifo.rec" "$E2E_TMP/no-such-folder/run.rec"; do
  set +e
  (cd "$dir" && env -u DISPLAY "$POUNCE_BIN" --record "$target") >"$E2E_TMP/bad.out" 2>"$E2E_TMP/bad.err"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "--record $target: status $status, not 2"
  [ "$(wc -l <"$E2E_TMP/bad.err")" = 1 ] || fail "--record $target: not one line: $(cat "$E2E_TMP/bad.err")"
  grep -q "^pounce: --record: " "$E2E_TMP/bad.err" || fail "--record $target: $(cat "$E2E_TMP/bad.err")"
done
[ -c /dev/null ] && [ -d "$E2E_TMP/a-folder.rec" ] && [ -p "$E2E_TMP/a-fifo.rec" ] || fail "a refused target was touched"
pass "--record refuses a device, a folder, a FIFO and a missing folder with one line and status 2"

# Best times of level 1 with every item, as if played before.
mkdir -p "$XDG_DATA_HOME/pounce"
printf '[bests]\nl1-shovel = 301\nl1-rocket = 301\nl1-hook = 301\n' >"$XDG_DATA_HOME/pounce/bests.cfg"

start_xvfb
start_game "$dir" --record "$E2E_TMP/run.rec"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space
sleep 0.5
shot "$win" "$E2E_TMP/prelevel.png"
"$CONVERT" "$dir/res/prelevel.bmp" "$E2E_TMP/prelevel-picture.png"
[ "$(differ "$E2E_TMP/prelevel.png" "$E2E_TMP/prelevel-picture.png" 480x155+0+0)" = 0 ] ||
  fail "the pre-level picture is covered"
[ "$(differ "$E2E_TMP/prelevel.png" "$E2E_TMP/prelevel-picture.png" 480x14+0+283)" != 0 ] ||
  fail "no best time below the pre-level prompt"
pass "the pre-level screen shows the level's best time with the item, below its picture"
press space
xdotool keydown Right; sleep 1.2; xdotool keyup Right
press r                     # a restart: the cat dies and the level starts again
sleep 2.5
xdotool keydown Right; sleep 0.8; xdotool keyup Right
press space
sleep 1.5
shot "$win" "$E2E_TMP/played.png"
press Escape
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the recorded game ended with status $GAME_STATUS"
[ -s "$E2E_TMP/run.rec" ] || fail "no recording written"
[ "$(head -n1 "$E2E_TMP/run.rec")" = "pounce-recording 1" ] || fail "not a recording: $(head -n3 "$E2E_TMP/run.rec")"
left=$(find "$E2E_TMP" -maxdepth 1 -name '.run.rec.*')
[ -z "$left" ] || fail "the temporary file was left behind: $left"
# A file the player names is made as the player's other files are.
[ "$(stat -c %a "$E2E_TMP/run.rec")" = "$(printf '%o' $((0666 & ~$(umask))))" ] ||
  fail "the recording does not follow the umask: $(stat -c %a "$E2E_TMP/run.rec")"
pass "--record writes the game when it ends"

ticks=$(awk '$1 == "ticks" { print $2 }' "$E2E_TMP/run.rec")
start_game "$dir" --replay "$E2E_TMP/run.rec"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.5
shot "$win" "$E2E_TMP/replaying.png"
[ "$(marked "$E2E_TMP/replaying.png")" -gt 20 ] || fail "no REPLAY mark while the replay plays"
pass "a replay carries its mark"
# The replay takes as many ticks as the game did (50 ms each), then says
# that play is the player's, in a note on a dark board at the top.
sleep $(( ticks / 20 > 2 ? ticks / 20 - 2 : 0 ))
noted=no
for _ in $(seq 40); do
  shot "$win" "$E2E_TMP/end.png"
  board=$("$CONVERT" "$E2E_TMP/end.png" -crop 200x16+140+50 +repage -fill black +opaque 'rgb(40,30,34)' \
    -fill white -opaque 'rgb(40,30,34)' -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$board" -gt 1000 ] && { noted=yes; break; }
  sleep 0.2
done
[ "$noted" = yes ] || fail "no note at the end of the replay"
pass "the end of the replay says that play passes to the player"
sleep 3
kill -0 "$GAME_PID" 2>/dev/null || fail "the replay ended the game"
shot "$win" "$E2E_TMP/replayed.png"
[ "$(differ "$E2E_TMP/played.png" "$E2E_TMP/replayed.png" "$LIVES_REGION")" = 0 ] ||
  fail "the replay lost another number of lives"
# Only the idle cat's own animation may differ from the picture of the game.
changed=$(differ "$E2E_TMP/played.png" "$E2E_TMP/replayed.png")
[ "$changed" -lt 1500 ] || fail "the replay ended elsewhere: $changed pixels differ"
pass "--replay reaches the picture the game was left at ($changed pixels of the idle cat differ)"
[ "$(marked "$E2E_TMP/replayed.png")" = 0 ] || fail "the REPLAY mark stayed after the replay"
pass "the mark goes when play passes to the player"

press Escape
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "Esc did not end the replay: status $GAME_STATUS"
pass "Esc ends the replay"

# The title's demo: after ten idle seconds the game plays itself under the
# prompt; any key brings the title back at once, and not a game.
"$CONVERT" "$dir/res/start.bmp" "$E2E_TMP/start.png"
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 1
shot "$win" "$E2E_TMP/title.png"
[ "$(title_differs "$E2E_TMP/title.png" "$E2E_TMP/start.png")" = 0 ] || fail "no title to start with"
demo=no
for _ in $(seq 40); do
  sleep 0.5
  shot "$win" "$E2E_TMP/demo.png"
  if [ "$(title_differs "$E2E_TMP/demo.png" "$E2E_TMP/start.png")" != 0 ]; then demo=yes; break; fi
done
[ "$demo" = yes ] || fail "no demo after 20 idle seconds"
pass "the title plays its demo after idle seconds"
sleep 0.3
shot "$win" "$E2E_TMP/demo.png"
[ "$(marked "$E2E_TMP/demo.png")" -gt 20 ] || fail "no DEMO mark while the demo plays"
pass "the demo carries its mark"
press shift
sleep 0.3
shot "$win" "$E2E_TMP/back.png"
[ "$(title_differs "$E2E_TMP/back.png" "$E2E_TMP/start.png")" = 0 ] || fail "a key did not bring the title back"
pass "a key ends the demo and the title is back"
press Escape
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "Esc on the title after the demo: status $GAME_STATUS"
