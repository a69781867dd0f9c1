# Every data file of res broken four ways (missing, empty, cut to half its
# length, random bytes of its length from a fixed seed), one game per row:
# title -> pre-level -> play -> a little play -> Esc. Each row names what the
# player must see, and no row may crash, hang or write anything.
#
# E2E_SHARD=K/N runs only every Nth row from the Kth (1 <= K <= N), so the
# rows can be shared among scripts that run side by side, each on its own X
# server; without it every row runs.
source "$(dirname "$0")/lib.sh"

FILES=(tileset.bmp itemset.bmp cat.bmp hook.bmp bullet.bmp start.bmp prelevel.bmp gameover.bmp youwin.bmp
       font.bmp
       sounds/click.wav sounds/death.wav sounds/dig.wav sounds/explosion.wav sounds/jump.wav sounds/shot.wav
       sounds/teleport.wav
       tileflag.tsf l1.map l2.map l3.map)
CASES=(missing empty half random)
SEED=20240607

# What a broken file does to the game, by file and case:
#   start:TEXT   start-up message box TEXT, status 255 once it is closed
#   level:TEXT   the game starts; entering play shows the message box TEXT,
#                the pre-level picture stays, Esc ends with status 0
#   black-title  a black title screen with its blinking prompt; plays on
#   black-pre    a black pre-level screen with its prompt; plays on
#   plays        no message; the game plays and Esc ends it with status 0
# A picture cut in half still loads (the library fills the missing rows), and
# a sound cut in half is refused by the library's loader, which is a silent
# effect. A random map plays whatever it holds unless a count byte is 0.
expected() {
  local file=$1 case=$2
  case $file:$case in
    tileset.bmp:half) echo plays ;;
    tileset.bmp:*) echo "level:NULL BITMAP!!!" ;;
    itemset.bmp:half | cat.bmp:half) echo plays ;;
    itemset.bmp:*) echo "start:NULL BITMAP!!!" ;;
    cat.bmp:*) echo "start:Bitmap can't be NULL" ;;
    start.bmp:half | prelevel.bmp:half) echo plays ;;
    start.bmp:*) echo black-title ;;
    prelevel.bmp:*) echo black-pre ;;
    l1.map:missing | l1.map:empty) echo "level:Couldn't load MAP!" ;;
    l1.map:random)
      if [ "$(od -An -tu1 -N2 "$3" | awk '{ print ($1 == 0 || $2 == 0) }')" = 1 ]; then
        echo "level:Couldn't load MAP!"
      else
        echo plays
      fi ;;
    # hook.bmp, bullet.bmp: the projectile is not drawn; gameover.bmp,
    # youwin.bmp and l2/l3.map are not reached in level 1; the font falls back
    # to the library's own; sounds are silent; the flags all 0 or odd values.
    *) echo plays ;;
  esac
}

# break_file <path> <case>
break_file() {
  local path=$1 case=$2 size
  size=$(stat -c %s "$path")
  case $case in
    missing) rm "$path" ;;
    empty) : >"$path" ;;
    half) head -c $((size / 2)) "$path" >"$path.half" && mv "$path.half" "$path" ;;
    random)
      LC_ALL=C awk -v n="$size" -v seed="$SEED" \
        'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }' >"$path" ;;
  esac
}

# What the game folder and the game's home hold: names, sizes and times.
listing() {
  (cd "$1" && find . -printf '%p %s %T@\n' | sort)
}

start_xvfb
REFERENCE="$E2E_TMP/reference"
mkdir -p "$REFERENCE"
"$CONVERT" "$BUILD_DIR/res/prelevel.bmp" "$REFERENCE/prelevel.png"

ROW_WHY=""
row_fail() { ROW_WHY=$*; return 1; }

# Ends the row's game however it stands: by Esc, else by its PID.
finish_game() {
  local status_expected=$1
  if [ "$status_expected" = 0 ]; then
    xdotool keydown Escape
    wait_game 10
    xdotool keyup Escape
  else
    wait_game 10
  fi
  if [ "$GAME_STATUS" = timeout ]; then
    close_message
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    row_fail "still running 10 s after it should have ended"
    return 1
  fi
  [ "$GAME_STATUS" = "$status_expected" ] || row_fail "status $GAME_STATUS, expected $status_expected"
}

little_play() {
  xdotool keydown Right; sleep 0.4
  xdotool key space; sleep 0.2
  xdotool key c; sleep 0.3
  xdotool keyup Right
  xdotool keydown Left; sleep 0.3; xdotool keyup Left
}

# run_row <file> <case> <expectation> <game dir>
run_row() {
  local file=$1 case=$2 expect=$3 dir=$4 text win
  HOME="$E2E_TMP/home" start_game "$dir"
  case $expect in
    start:*)
      text=$(message_text 15)
      [ "$text" = "${expect#start:}" ] || row_fail "start-up message '$text'" || return 1
      close_message
      finish_game 255 ;;
    level:*)
      win=$(game_window)
      xdotool mousemove --window "$win" 240 160
      press space
      press space
      text=$(message_text 10)
      [ "$text" = "${expect#level:}" ] || row_fail "level message '$text'" || return 1
      close_message
      sleep 0.3
      shot "$win" "$E2E_TMP/after.png"
      [ "$(differ "$E2E_TMP/after.png" "$REFERENCE/prelevel.png" 480x155+0+0)" = 0 ] ||
        row_fail "the pre-level picture did not stay" || return 1
      little_play
      [ -z "$(open_message_text)" ] || row_fail "a second message box" || return 1
      finish_game 0 ;;
    black-title | black-pre | plays)
      win=$(game_window)
      xdotool mousemove --window "$win" 240 160
      sleep 0.2
      if [ "$expect" = black-title ]; then
        shot "$win" "$E2E_TMP/title.png"
        [ "$(pixel "$E2E_TMP/title.png" 10 10)" = "0,0,0" ] || row_fail "the title is not black" || return 1
      fi
      press space
      if [ "$expect" = black-pre ]; then
        shot "$win" "$E2E_TMP/pre.png"
        [ "$(pixel "$E2E_TMP/pre.png" 10 10)" = "0,0,0" ] || row_fail "the pre-level screen is not black" || return 1
      fi
      press space
      little_play
      text=$(open_message_text)
      [ -z "$text" ] || row_fail "a message box: '$text'" || return 1
      finish_game 0 ;;
  esac
}

shard=${E2E_SHARD:-1/1}
shard_index=${shard%/*} shard_count=${shard#*/}
[[ $shard_index =~ ^[0-9]+$ && $shard_count =~ ^[0-9]+$ ]] && [ "$shard_index" -ge 1 ] &&
  [ "$shard_index" -le "$shard_count" ] || fail "E2E_SHARD=$shard is not K/N"

mkdir -p "$E2E_TMP/home"
passed=0; failed=0; row=0
for file in "${FILES[@]}"; do
  for case in "${CASES[@]}"; do
    row=$((row + 1))
    [ $(((row - 1) % shard_count + 1)) = "$shard_index" ] || continue
    dir=$(make_game_dir)
    break_file "$dir/res/$file" "$case"
    expect=$(expected "$file" "$case" "$dir/res/$file")
    before=$(listing "$dir"; listing "$E2E_TMP/home")
    ROW_WHY=""
    if run_row "$file" "$case" "$expect" "$dir"; then
      after=$(listing "$dir"; listing "$E2E_TMP/home")
      [ "$before" = "$after" ] || row_fail "files written: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -3 | tr '\n' ' ')" || true
    fi
    if [ -n "$GAME_PID" ]; then   # a row that failed half-way
      close_message; kill "$GAME_PID" 2>/dev/null || true; wait "$GAME_PID" 2>/dev/null || true; GAME_PID=""
    fi
    if [ -z "$ROW_WHY" ] && grep -Eq 'runtime error:|Sanitizer' "$E2E_TMP/game.err"; then
      ROW_WHY="the game reported to its sanitizers"
    fi
    if [ -z "$ROW_WHY" ]; then
      passed=$((passed + 1))
      printf 'ok   %-20s %-8s %s\n' "$file" "$case" "$expect"
    else
      failed=$((failed + 1))
      printf 'FAIL %-20s %-8s %s: %s\n' "$file" "$case" "$expect" "$ROW_WHY"
    fi
  done
done
echo "data faults (rows $shard): $passed rows passed, $failed failed"
[ "$failed" = 0 ] || fail "$failed of $((passed + failed)) rows failed"
pass "every broken data file behaves as its row says"
