# --help and --version answer with their own text alone: nothing of the game
# runs before main, so neither opens a file of the game's data folder.
source "$(dirname "$0")/lib.sh"

dir=$(make_game_dir)
for option in --help --version; do
  (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -e trace=open,openat -o "$E2E_TMP/trace" "$POUNCE_BIN" "$option") >"$E2E_TMP/out" 2>&1 ||
    fail "pounce $option failed: $(cat "$E2E_TMP/out")"
  [ -s "$E2E_TMP/out" ] || fail "pounce $option said nothing"
  grep -q 'open' "$E2E_TMP/trace" || fail "the trace of pounce $option saw no file opened at all"
  # Looking for a file counts as much as opening it.
  if grep -E '"(\./)?res/|/res/' "$E2E_TMP/trace" | grep -q .; then
    fail "pounce $option reached for game data: $(grep -E '"(\./)?res/|/res/' "$E2E_TMP/trace" | head -3)"
  fi
  pass "pounce $option opens nothing under res/"
done
