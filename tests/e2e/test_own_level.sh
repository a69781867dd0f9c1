# pounce --level: a source with faults is refused before any window opens,
# every fault on stderr as file:line:col and status 2; a sound one is played
# in place of the built-in levels (a corridor to the exit: walking right
# reaches the victory screen), with the item --item names.
source "$(dirname "$0")/lib.sh"

start_xvfb
dir=$(make_game_dir)
"$CONVERT" "$dir/res/prelevel.bmp" "$E2E_TMP/prelevel.png"

cat >"$dir/broken.txt" <<'EOF'
Z = bx 3
grid
S@.?ES
SSSS
EOF
before=$(xdotool search --onlyvisible --name '' 2>/dev/null || true)
set +e
(cd "$dir" && timeout 20 "$POUNCE_BIN" --level broken.txt) >"$E2E_TMP/refused.out" 2>"$E2E_TMP/refused.err"
status=$?
set -e
[ "$status" = 2 ] || fail "a level with faults ended with status $status, not 2"
grep -qx "broken.txt:1:5: unknown field 'bx' (expected bg, solid, fg or flag)" "$E2E_TMP/refused.err" ||
  fail "the first fault is not on stderr: $(cat "$E2E_TMP/refused.err")"
grep -qx "broken.txt:3:4: unknown tile character '?'" "$E2E_TMP/refused.err" ||
  fail "the second fault is not on stderr"
grep -qx "broken.txt:4:5: row 2 has 4 cells, the first row has 6" "$E2E_TMP/refused.err" ||
  fail "the third fault is not on stderr"
[ "$(xdotool search --onlyvisible --name '' 2>/dev/null || true)" = "$before" ] || fail "a window opened for a refused level"
pass "a level with faults is refused with every fault and status 2, no window"

cat >"$dir/corridor.txt" <<'EOF'
# a corridor to the exit
grid
SSSSSSSSSS
S........S
S@......ES
SSSSSSSSSS
EOF
start_game "$dir" --level corridor.txt --item hook
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space
press space
# The play view of the corridor: neither a screen picture nor built-in level 1.
for _ in $(seq 100); do
  shot "$win" "$E2E_TMP/play.png"
  [ "$(differ "$E2E_TMP/play.png" "$E2E_TMP/prelevel.png" 480x155+0+0)" != 0 ] && break
  sleep 0.1
done
[ "$(differ "$E2E_TMP/play.png" "$E2E_TMP/prelevel.png" 480x155+0+0)" != 0 ] || fail "Space twice did not start play"
pass "the level's play view is reached"

# Right along the corridor to the exit: the only level, so the victory.
walk_to_victory "$win" Right 150 || fail "walking right through the corridor did not reach the victory screen"
pass "the corridor's exit ends the game in victory"
[ "$(differ "$E2E_TMP/seen.png" "$E2E_TMP/youwin.png" 480x20+0+100)" != 0 ] ||
  fail "the victory after one level still says three levels"
pass "the victory after one level does not say three levels"

quit_by_escape
pass "Esc quits with status 0"
