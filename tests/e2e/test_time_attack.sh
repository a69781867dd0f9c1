# Time attack in the real game: at half speed the play view shows the
# ASSIST mark, T shows the timer and is kept in the settings, and --splits
# writes the run's start and its end as they happen.
source "$(dirname "$0")/lib.sh"

BLACK="0,0,0"

# pixel_is <x> <y> <rgb>: waits up to 5 s for the pixel to be so.
pixel_is() {
  for _ in $(seq 50); do
    shot "$win" "$E2E_TMP/now.png"
    [ "$(pixel "$E2E_TMP/now.png" "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

start_xvfb
dir=$(make_game_dir)
splits="$E2E_TMP/splits.txt"
start_game "$dir" --speed 50 --splits "$splits"
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space; press space
pixel_is 474 6 "$BLACK" || fail "no ASSIST mark at half speed"
pass "the play view marks the assist"

pixel_is 240 5 "$BLACK" && fail "the timer shows before T"
press t
pixel_is 240 5 "$BLACK" || fail "T did not show the timer"
grep -q '^timer = yes' "$XDG_CONFIG_HOME/pounce/pounce.cfg" || fail "the timer is not kept in the settings"
pass "T shows the timer and keeps it"

for _ in $(seq 50); do grep -q '^start 0$' "$splits" && break; sleep 0.1; done
grep -q '^start 0$' "$splits" || fail "no start in the splits file while playing: $(cat "$splits")"
quit_by_escape 5
tail -1 "$splits" | grep -Eq '^end [0-9]+ quit$' || fail "the splits file does not end the run: $(cat "$splits")"
pass "--splits writes the run's start and end as they happen"
