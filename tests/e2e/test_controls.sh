# The player's controls in the real game: the title's F1 hint, the help board
# over the title, R in play costing a life icon, and a restart key of the
# player's own from the settings file.
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$E2E_TMP/config"
export HOME="$E2E_TMP/home"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

start_xvfb
dir=$(make_game_dir)
"$CONVERT" "$dir/res/start.bmp" "$E2E_TMP/start.png"

# into_play <window>: title, pre-level screen, play with three lives.
into_play() {
  press space
  press space
  wait_lives "$1" 3 10
}

start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.3

# The hint sits below the title's picture, left of its prompt.
shot "$win" "$E2E_TMP/title.png"
[ "$(title_differs "$E2E_TMP/title.png" "$E2E_TMP/start.png")" = 0 ] || fail "the title picture changed"
[ "$(differ "$E2E_TMP/title.png" "$E2E_TMP/start.png" 200x30+0+290)" != 0 ] || fail "no F1 hint on the title"
pass "the title shows its picture and the F1 hint"

press F1
shot "$win" "$E2E_TMP/help.png"
[ "$(pixel "$E2E_TMP/help.png" 12 160)" = "40,30,34" ] || fail "F1 shows no help board"
press F1
shot "$win" "$E2E_TMP/nohelp.png"
[ "$(title_differs "$E2E_TMP/nohelp.png" "$E2E_TMP/start.png")" = 0 ] || fail "F1 again does not close the help"
pass "F1 opens and closes the help board"

into_play "$win"
press r
wait_lives "$win" 2 10
pass "R in play costs a life icon"
press r
wait_lives "$win" 1 10
pass "and the next press another"
quit_by_escape
# (The sound library may talk about a missing sound card; the game does not.)
[ -z "$(game_lines)" ] || fail "the game said: $(game_lines)"
pass "the game says nothing on stderr with no settings file"

# A restart key of the player's own: R does nothing, Backspace restarts.
mkdir -p "$XDG_CONFIG_HOME/pounce"
printf '[keys]\nrestart = BACKSPACE\n' >"$XDG_CONFIG_HOME/pounce/pounce.cfg"
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
into_play "$win"
press r
sleep 2
[ "$(lives_shown "$win")" = 3 ] || fail "R still restarts with restart = BACKSPACE"
press BackSpace
wait_lives "$win" 2 10
pass "restart = BACKSPACE: Backspace restarts, R does not"
quit_by_escape

# A key that is not one: the default and one line on stderr.
printf '[keys]\nrestart = NOSUCHKEY\n' >"$XDG_CONFIG_HOME/pounce/pounce.cfg"
start_game "$dir"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
into_play "$win"
press r
wait_lives "$win" 2 10
quit_by_escape
[ "$(grep -c '^pounce:.*NOSUCHKEY' "$E2E_TMP/game.err")" = 1 ] || fail "no one line about the unknown key: $(grep '^pounce:' "$E2E_TMP/game.err")"
pass "an unknown key name: R again, and one line on stderr"
