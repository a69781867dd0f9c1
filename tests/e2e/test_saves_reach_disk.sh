# A save reaches the disk whole, as the system call trace shows: the settings
# a sound key changes go to a temporary file of their own (made exclusively,
# never through a link, mode 0600), which is flushed, renamed over the
# settings file, and the folder is flushed after the rename. The folders the
# game makes and the file are the player's alone.
source "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || fail "strace is missing (bash scripts/deps.sh test installs it)"
cfg="$XDG_CONFIG_HOME/pounce/pounce.cfg"

start_xvfb
dir=$(make_game_dir)
keep_game_stderr
(cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec strace -f -o "$E2E_TMP/trace" -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 \
  "$POUNCE_BIN") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.3
press m
for _ in $(seq 100); do
  grep -q '^music_muted = yes$' "$cfg" 2>/dev/null && break
  sleep 0.05
done
grep -q '^music_muted = yes$' "$cfg" || fail "M was not saved: $(cat "$cfg" 2>&1)"
quit_by_escape 20

# The steps in their order, each on the descriptor the one before opened.
steps=$(awk '
  step == 0 && /openat\(.*\/\.pounce\.cfg\.[A-Za-z0-9]+", O_RDWR\|O_CREAT\|O_EXCL/ && / 0600\) = [0-9]+$/ {
    temporary = $NF; step = 1; next }
  step == 1 && $0 ~ "fsync\\(" temporary "\\) += 0$" { step = 2; next }
  step == 2 && /rename.*\/\.pounce\.cfg\.[A-Za-z0-9]+".*\/pounce\.cfg"/ && / = 0$/ { step = 3; next }
  step == 3 && /openat\(.*\/config\/pounce", O_RDONLY[A-Z_|]*O_DIRECTORY/ && / = [0-9]+$/ { folder = $NF; step = 4; next }
  step == 4 && $0 ~ "fsync\\(" folder "\\) += 0$" { step = 5 }
  END { print step + 0 }' "$E2E_TMP/trace")
names=("made exclusively, mode 0600" "flushed" "renamed over the file" "its folder opened" "the folder flushed")
[ "$steps" = 5 ] || fail "the save stopped short of: ${names[$steps]}"$'\n'"$(grep -E 'pounce|fsync' "$E2E_TMP/trace" | tail -20)"
pass "a settings save is written exclusively, flushed, renamed and its folder flushed"

for folder in "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME/pounce"; do
  [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is mode $(stat -c %a "$folder"), not 700"
done
[ "$(stat -c %a "$cfg")" = 600 ] || fail "$cfg is mode $(stat -c %a "$cfg"), not 600"
left=$(find "$XDG_CONFIG_HOME/pounce" -name '.pounce.cfg.*')
[ -z "$left" ] || fail "a temporary file was left: $left"
pass "the folders the game made are 0700, the file 0600, no temporary file left"
