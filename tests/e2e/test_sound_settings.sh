# The sound keys in the real game: M, F5 and F8 change the music and effect
# settings and each change is in the settings file at once; the next start
# (with --mute as well) reads them back and keeps them.
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data" HOME="$E2E_TMP/home"
cfg="$XDG_CONFIG_HOME/pounce/pounce.cfg"

# value <name>: the value of name in the settings file's [sound] section.
value() {
  awk -F' *= *' -v name="$1" '/^\[/ { section = $0 } section == "[sound]" && $1 == name { print $2 }' "$cfg" 2>/dev/null
}

# wait_value <name> <expected>: polls the file until the value is there.
wait_value() {
  for _ in $(seq 100); do
    [ "$(value "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "$1 is '$(value "$1")' in the settings file, expected '$2'"
}

start_xvfb
dir=$(make_game_dir)
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.3

press m
wait_value music_muted yes
press F5
wait_value music_volume 50
press F8
press F8
wait_value fx_volume 100
pass "M, F5 and F8 are saved at once"

xdotool keydown Escape
wait_game 10; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "Esc ended the game with status $status"

# Started again with --mute: M turns the music back on from there.
(cd "$dir" && exec "$POUNCE_BIN" --mute) >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.3
press F6
wait_value music_volume 60
wait_value fx_volume 100
wait_value music_muted yes
press m
wait_value music_muted no
pass "the settings come back at the next start, and --mute mutes"

xdotool keydown Escape
wait_game 10; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "Esc ended the game with status $status"
