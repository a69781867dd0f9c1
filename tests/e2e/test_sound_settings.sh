# The sound keys in the real game: M, F5 and F8 change the music and effect
# settings and each change is in the settings file at once; the next start
# (with --mute as well) reads them back and keeps them. Each press says the
# new setting on screen for a moment, in a note on a dark board near the top.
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

# note_pixels <png>: the pixels of the note's dark board in its place.
note_pixels() {
  "$CONVERT" "$1" -crop 200x16+140+50 +repage -fill black +opaque 'rgb(40,30,34)' \
    -fill white -opaque 'rgb(40,30,34)' -format '%[fx:int(mean*w*h+0.5)]' info:
}
shot "$win" "$E2E_TMP/noted.png"
[ "$(note_pixels "$E2E_TMP/noted.png")" -gt 500 ] || fail "no note on screen after F8"
sleep 2.5
shot "$win" "$E2E_TMP/quiet.png"
[ "$(note_pixels "$E2E_TMP/quiet.png")" = 0 ] || fail "the note stayed"
pass "a sound key's note shows a moment and goes"

quit_by_escape

# Started again with --mute: M turns the music back on from there.
start_game "$dir" --mute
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

quit_by_escape
