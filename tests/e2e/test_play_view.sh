# The play view's options in the real game: the item and the level number
# beside the lives unless [view] play_hud = false says otherwise.
source "$(dirname "$0")/lib.sh"

export HOME="$E2E_TMP/home"
mkdir -p "$XDG_CONFIG_HOME/pounce" "$HOME"
cfg="$XDG_CONFIG_HOME/pounce/pounce.cfg"
HUD_CORNER=150x36+110+8   # right of the room of three lives

# level_gold <png>: the pixels of the level number's gold in its corner.
level_gold() {
  "$CONVERT" "$1" -crop "$HUD_CORNER" +repage -fill black +opaque 'rgb(242,194,48)' \
    -fill white -opaque 'rgb(242,194,48)' -format '%[fx:int(mean*w*h+0.5)]' info:
}

# play_shot <png>: the game into play, a picture of it, Esc.
play_shot() {
  start_game "$dir"
  local win
  win=$(game_window)
  xdotool mousemove --window "$win" 240 160
  sleep 0.3
  press space
  press space
  sleep 0.8
  shot "$win" "$1"
  quit_by_escape
}

start_xvfb
dir=$(make_game_dir)

play_shot "$E2E_TMP/default.png"
[ "$(level_gold "$E2E_TMP/default.png")" -gt 20 ] || fail "no level number beside the lives"
pass "the item and level show beside the lives as the game starts"

printf '[view]\nplay_hud = false\n' >"$cfg"
play_shot "$E2E_TMP/plain.png"
[ "$(level_gold "$E2E_TMP/plain.png")" = 0 ] || fail "play_hud = false still shows the level"
pass "[view] play_hud = false takes them away"
