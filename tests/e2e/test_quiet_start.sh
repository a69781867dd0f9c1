# On a machine without a sound device (this one has none, and the game is
# told of no other) the game starts without the sound libraries' complaints:
# its stderr holds at most our one line that it plays silently, the title
# shows and Esc ends it with status 0.
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data" HOME="$E2E_TMP/home"
# Only the system's own ALSA configuration: no card of a user's to find.
unset ALSA_CONFIG_PATH AUDIODEV
if [ -e /dev/snd ] && ls /dev/snd/pcm* >/dev/null 2>&1; then
  echo "note: this machine has a sound device; only the quiet start is checked"
fi

start_xvfb
dir=$(make_game_dir)
"$CONVERT" "$dir/res/start.bmp" "$E2E_TMP/start.png"

start_game "$dir"
win=$(game_window)
sleep 0.5
shot "$win" "$E2E_TMP/title.png"
[ "$(title_differs "$E2E_TMP/title.png" "$E2E_TMP/start.png")" = 0 ] || fail "title picture differs from res/start.bmp"
pass "the title shows"

press space
press space
sleep 0.3
quit_by_escape
pass "Esc quits with status 0"

others=$(grep -v -x "pounce: no sound device; playing silently" "$E2E_TMP/game.err" || true)
[ -z "$others" ] || fail "stderr holds more than our one line: $others"
[ "$(wc -l <"$E2E_TMP/game.err")" -le 1 ] || fail "our line came more than once: $(cat "$E2E_TMP/game.err")"
pass "stderr: $(cat "$E2E_TMP/game.err")"
