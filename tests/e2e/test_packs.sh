# Level packs as a player installs them: a folder copied into the data
# folder's packs/ is listed by pounce --list-levels (no display needed),
# unproven until pounce-levelcheck --pack has written its certificate; its
# first level is played to the victory from the title's Levels entry (and
# with --pack), and the listing then shows the level finished with a best
# time. The games picked there and continued after a game over replay to
# the same victory; a replay of a pack no longer installed is refused.
source "$(dirname "$0")/lib.sh"

dir=$(make_game_dir)

pack="$E2E_TMP/corridors"
mkdir -p "$pack"
cat >"$pack/pack.cfg" <<'EOF'
# a pack of one corridor
name = Corridors
author = The Tests
level = corridor.txt, caves
EOF
cat >"$pack/corridor.txt" <<'EOF'
grid
SSSSSSSSSS
S........S
S@......ES
SSSSSSSSSS
EOF
mkdir -p "$XDG_DATA_HOME/pounce/packs"
cp -r "$pack" "$XDG_DATA_HOME/pounce/packs/"
installed="$XDG_DATA_HOME/pounce/packs/corridors"

list() {
  (cd "$dir" && env -u DISPLAY timeout 20 "$POUNCE_BIN" --list-levels) >"$E2E_TMP/list.out" 2>"$E2E_TMP/list.err" ||
    fail "--list-levels ended with status $?: $(cat "$E2E_TMP/list.err")"
}

list
grep -q '^Corridors, by The Tests' "$E2E_TMP/list.out" || fail "the installed pack is not listed: $(cat "$E2E_TMP/list.out")"
grep -q '^  unproven: no certificate' "$E2E_TMP/list.out" || fail "a pack without a certificate is not marked unproven"
grep -q '^  1\. corridor .* open$' "$E2E_TMP/list.out" || fail "the pack's first level is not listed open"
grep -q '^Pounce$' "$E2E_TMP/list.out" || fail "the built-in levels are not listed"
pass "a pack copied into the packs folder is listed, unproven, without a display"

"$BUILD_DIR/pounce-levelcheck" --pack "$installed" >"$E2E_TMP/check.out" 2>&1 || fail "the check of the pack failed: $(cat "$E2E_TMP/check.out")"
[ -f "$installed/certificate.txt" ] && [ -f "$installed/corridor-hook.keys" ] || fail "the check wrote no certificate or routes"
list
sed -n '/^Corridors/,/^$/p' "$E2E_TMP/list.out" | grep -q 'unproven' && fail "a certified pack is still unproven"
pass "pounce-levelcheck --pack certifies the pack"

sed -i 's/^S\.\.\.\.\.\.\.\.S$/S....S...S/' "$installed/corridor.txt"
list
grep -q '^  unproven: corridor.txt has changed since it was proven' "$E2E_TMP/list.out" ||
  fail "a changed level does not make the certificate stale: $(cat "$E2E_TMP/list.out")"
cp "$pack/corridor.txt" "$installed/corridor.txt"
pass "a level changed after its check makes the pack unproven"

broken="$E2E_TMP/broken"
mkdir -p "$broken"
printf 'name = Broken\nlevel = bad.txt\n' >"$broken/pack.cfg"
printf 'grid\nS@Q\n' >"$broken/bad.txt"
set +e
(cd "$dir" && env -u DISPLAY timeout 20 "$POUNCE_BIN" --pack "$broken") >"$E2E_TMP/refused.out" 2>"$E2E_TMP/refused.err"
status=$?
set -e
[ "$status" = 2 ] || fail "a pack with faults ended with status $status, not 2"
grep -q "^pack 'Broken' ($broken) cannot be played:" "$E2E_TMP/refused.err" &&
  grep -q "^$broken/bad.txt:2:3: " "$E2E_TMP/refused.err" ||
  fail "the refusal does not name the pack and the file: $(cat "$E2E_TMP/refused.err")"
pass "a pack with faults is refused before any window, naming the pack and the file"

start_xvfb

# Through the title's menu: Levels, the set after the built-in one and the
# shipped pack, Continue.
start_game "$dir" --record "$E2E_TMP/picked.rec"
win=$(game_window)
xdotool mousemove --window "$win" 0 0
sleep 0.5
press Down
press space
sleep 0.3
press Up
press Up
press Right
press Right
press Down
press Down
press space
sleep 0.3
press space
walk_to_victory "$win" Right 200 ||
  fail "walking right through the pack's first level, picked in the level select, did not reach the victory screen"
pass "the pack's first level is played to the victory from the level select"
quit_by_escape
list
grep -q '^  1\. corridor .*[0-9] s .*finished$' "$E2E_TMP/list.out" ||
  fail "the level played from the select is not listed finished: $(cat "$E2E_TMP/list.out")"
grep -q '^  1\. Level 1 .*open$' "$E2E_TMP/list.out" || fail "the built-in levels made progress from a pack's game"
pass "the pick's game keeps the pack level's best and finish"

# replay_to_victory <recording> <what> [options]: the replay reaches the
# victory screen by itself; Esc then ends the game.
replay_to_victory() {
  local recording=$1 what=$2
  shift 2
  start_game "$dir" "$@" --replay "$recording"
  [ -f "$E2E_TMP/youwin.png" ] || "$CONVERT" "$BUILD_DIR/res/youwin.bmp" "$E2E_TMP/youwin.png"
  win=$(game_window)
  shows_within "$win" "$E2E_TMP/youwin.png" 480x170+0+120 200 || fail "the replay of $what did not reach the victory screen"
  quit_by_escape
}

grep -qx 'pack Corridors' "$E2E_TMP/picked.rec" || fail "the recording does not name its pack: $(head -5 "$E2E_TMP/picked.rec")"
replay_to_victory "$E2E_TMP/picked.rec" "the pack's level picked in the level select"
pass "the level select's game of an installed pack replays to its victory, without --pack"

mv "$installed" "$E2E_TMP/uninstalled"
set +e
(cd "$dir" && env -u DISPLAY timeout 20 "$POUNCE_BIN" --replay "$E2E_TMP/picked.rec") >"$E2E_TMP/refused.out" 2>"$E2E_TMP/refused.err"
status=$?
set -e
mv "$E2E_TMP/uninstalled" "$installed"
[ "$status" = 2 ] || fail "the replay of a pack not installed ended with status $status, not 2"
[ "$(wc -l <"$E2E_TMP/refused.err")" = 1 ] && grep -q "pack 'Corridors', which is not installed" "$E2E_TMP/refused.err" ||
  fail "the refusal is not one line naming the pack: $(cat "$E2E_TMP/refused.err")"
pass "the replay of a pack that is not installed is refused in one line, with status 2"

rm -f "$XDG_DATA_HOME/pounce/bests.cfg" "$XDG_DATA_HOME/pounce/progress.cfg"
start_game "$dir" --pack "$installed"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space
press space
walk_to_victory "$win" Right 200 || fail "walking right through the pack's first level did not reach the victory screen"
pass "the pack's first level is played to the victory"
quit_by_escape

list
grep -q '^  1\. corridor .*[0-9] s .*finished$' "$E2E_TMP/list.out" ||
  fail "the level played is not listed finished with its best: $(cat "$E2E_TMP/list.out")"
pass "the listing shows the level finished with its best time"

# A continue after the game over: a pack of two levels, the second walked
# left; three restarts on it end the game, the item key starts the same
# pack again at the second level with fresh lives, and walking left wins.
two="$E2E_TMP/two"
mkdir -p "$two"
printf 'name = Two\nlevel = right.txt\nlevel = left.txt\n' >"$two/pack.cfg"
cp "$pack/corridor.txt" "$two/right.txt"
cat >"$two/left.txt" <<'EOF'
grid
SSSSSSSSSS
S........S
SE......@S
SSSSSSSSSS
EOF
"$CONVERT" "$dir/res/gameover.bmp" "$E2E_TMP/gameover.png"
start_game "$dir" --pack "$two" --record "$E2E_TMP/continued.rec"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space
press space
# Right through the first level to the second one's pre-level screen.
xdotool keydown Right; sleep 3; xdotool keyup Right
press space
sleep 0.3
for _ in 1 2 3; do press r; sleep 2; done
shows_within "$win" "$E2E_TMP/gameover.png" 480x170+0+0 50 || fail "three restarts on the second level did not end the game"
press c
sleep 0.5
press space
walk_to_victory "$win" Left 100 || fail "the continue did not start at the second level"
pass "the item key on the game over continues at the furthest level reached"
quit_by_escape
grep -qx 'first 2' "$E2E_TMP/continued.rec" || fail "the continued game's recording does not say where it began"
replay_to_victory "$E2E_TMP/continued.rec" "the continued game" --pack "$two"
pass "the continued game replays from the second level to its victory"
