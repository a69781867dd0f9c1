# Every screen goes on with Space, Enter and the jump key in force: with the
# jump put on Z in the settings file, Z goes on from the title and the
# pre-level screen, and so do Enter and Space; the title's sign grows to say
# "[Space or Z] to go on".
source "$(dirname "$0")/lib.sh"

export HOME="$E2E_TMP/home"
mkdir -p "$XDG_CONFIG_HOME/pounce" "$HOME"
printf '[keys]\njump = Z\n' >"$XDG_CONFIG_HOME/pounce/pounce.cfg"

start_xvfb
dir=$(make_game_dir)
"$CONVERT" "$dir/res/start.bmp" "$E2E_TMP/start.png"
"$CONVERT" "$dir/res/prelevel.bmp" "$E2E_TMP/prelevel.png"

# showing <window> <picture png> <geometry>: waits until that part of the
# window is the picture's own, for up to five seconds.
showing() {
  for _ in $(seq 20); do
    shot "$1" "$E2E_TMP/now.png"
    [ "$(differ "$E2E_TMP/now.png" "$2" "$3")" = 0 ] && return 0
    sleep 0.25
  done
  return 1
}
TITLE_PART=480x100+0+0        # the name and the line under it
PRELEVEL_PART=280x40+100+36   # "Your item" on the board

# go_on_run <first key> <second key>: title, pre-level screen, play.
go_on_run() {
  start_game "$dir"
  local win
  win=$(game_window)
  xdotool mousemove --window "$win" 240 160
  showing "$win" "$E2E_TMP/start.png" "$TITLE_PART" || fail "no title"
  press "$1"
  showing "$win" "$E2E_TMP/prelevel.png" "$PRELEVEL_PART" || fail "$1 did not go on from the title"
  press "$2"
  sleep 0.5
  shot "$win" "$E2E_TMP/play.png"
  [ "$(differ "$E2E_TMP/play.png" "$E2E_TMP/prelevel.png" "$PRELEVEL_PART")" != 0 ] ||
    fail "$2 did not go on from the pre-level screen"
  quit_by_escape
}

go_on_run z z
pass "the remapped jump key goes on from the title and the pre-level screen"
go_on_run Return space
pass "Enter and Space go on beside a remapped jump key"

# The prompt names both keys on a sign wider than the picture's own: the
# sign's left end lies where the picture shows the ground.
start_game "$dir"
win=$(game_window)
showing "$win" "$E2E_TMP/start.png" "$TITLE_PART" || fail "no title"
shot "$win" "$E2E_TMP/title.png"
[ "$(differ "$E2E_TMP/title.png" "$E2E_TMP/start.png" 6x20+250+292)" -gt 0 ] ||
  fail "the title's sign did not grow for the longer prompt"
pass "the title's sign holds the prompt naming Space and Z"
