# The music through the library's real mixer and ALSA driver, with ALSA's
# default device pointed at a file (this machine has no sound card):
# pounce_musicvoice checks the music voice (it plays, holds on pause, goes
# round its loop, a sting ends) and that the mix in the file never reaches
# full scale, even with every effect at once at the loudest settings.
source "$(dirname "$0")/lib.sh"

HELPER="$BUILD_DIR/tests/pounce_musicvoice"
[ -x "$HELPER" ] || fail "$HELPER is missing (build the pounce_musicvoice target)"

export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$HOME"
cat >"$HOME/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$E2E_TMP/mix.raw"
  format "raw"
}
ALSA

start_xvfb
dir=$(make_game_dir)
set +e
# The slow unwinder follows the stacks of the allocations ALSA makes from
# code without frame pointers, so that the suppressions can name ALSA.
(cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" exec timeout 240 "$HELPER" "$E2E_TMP/mix.raw") >"$E2E_TMP/voice.out" 2>&1
status=$?
set -e
cat "$E2E_TMP/voice.out"
[ "$status" = 0 ] || fail "the music voice checks failed (status $status)"
pass "the music plays, holds, loops and mixes with the effects below full scale"
