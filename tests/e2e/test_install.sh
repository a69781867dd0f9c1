# Installed into a fresh prefix, the game starts from anywhere through its
# launcher, its menu entry validates, and Esc ends it with status 0. What the
# play script builds is enough to install.
source "$(dirname "$0")/lib.sh"

# The play script builds pounce_installable only, and every program the
# install copies out of the build folder is among that target's dependencies
# (as the build's own graph records them).
play="$(dirname "$0")/../../scripts/play.sh"
grep -q -- '--target pounce_installable$' "$play" || fail "scripts/play.sh does not build pounce_installable"
graph="$BUILD_DIR/CMakeFiles/Makefile2"
if [ -f "$graph" ]; then
  for program in $(grep -o "\"$BUILD_DIR/[^/\"]*\"" "$BUILD_DIR/cmake_install.cmake" | tr -d '"' | sort -u); do
    [ -x "$program" ] && [ -f "$program" ] || continue
    name=$(basename "$program")
    grep -q "^CMakeFiles/pounce_installable.dir/all: CMakeFiles/$name.dir/all" "$graph" ||
      fail "$name is installed but the play script's build does not make it"
  done
  for made in pounce_res pounce_icons; do
    grep -q "^CMakeFiles/pounce_installable.dir/all: CMakeFiles/$made.dir/all" "$graph" ||
      fail "$made is installed but the play script's build does not make it"
  done
  pass "the play script's build makes everything the install copies"
fi

prefix="$E2E_TMP/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" || fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
for f in bin/pounce libexec/pounce/pounce share/pounce/res/tileset.bmp share/pounce/res/l1.map \
         share/pounce/res/sounds/jump.wav share/applications/pounce.desktop \
         share/icons/hicolor/64x64/apps/pounce.png share/icons/hicolor/128x128/apps/pounce.png \
         share/man/man6/pounce.6; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q "$prefix/bin/pounce" "$BUILD_DIR/install_manifest.txt" || fail "the launcher is not in the install manifest"
pass "files installed and listed in the manifest"

desktop-file-validate "$prefix/share/applications/pounce.desktop" || fail "desktop entry does not validate"
grep -qx 'StartupWMClass=Pounce' "$prefix/share/applications/pounce.desktop" || fail "desktop entry does not name the window class"
pass "desktop entry validates and names the window class"
"$prefix/bin/pounce" --version | grep -q '^pounce [0-9]' || fail "the launcher does not pass --version on"
pass "the launcher passes options to the game"
"$CONVERT" "$prefix/share/icons/hicolor/128x128/apps/pounce.png" -format '%w %h' info: | grep -qx '128 128' || fail "icon is not a 128x128 picture"
groff -man -Tutf8 -ww -z "$prefix/share/man/man6/pounce.6" 2>"$E2E_TMP/groff.err" && [ ! -s "$E2E_TMP/groff.err" ] || fail "manual page does not format cleanly: $(cat "$E2E_TMP/groff.err")"
pass "icon and manual page"

# The level check runs from anywhere and finds the installed data.
elsewhere_check=$(mktemp -d "$E2E_TMP/check.XXXXXX")
printf 'grid\nSSSSSSSS\nS@....ES\nSSSSSSSS\n' >"$elsewhere_check/room.txt"
(cd "$elsewhere_check" && "$prefix/bin/pounce-levelcheck" --item hook --frames 1 room.txt) >"$E2E_TMP/check.out" 2>&1 ||
  fail "the installed level check failed: $(cat "$E2E_TMP/check.out")"
grep -q '^good: ' "$E2E_TMP/check.out" || fail "the installed level check gave no verdict"
(cd "$elsewhere_check" && "$prefix/bin/pounce-levelcheck" --picture room.txt room.bmp) >/dev/null 2>&1 &&
  [ -s "$elsewhere_check/room.bmp" ] || fail "the installed level check drew no picture"
pass "the installed level check proves and draws a level"

start_xvfb
elsewhere="$E2E_TMP/elsewhere"; mkdir -p "$elsewhere"
(cd "$elsewhere" && exec "$prefix/bin/pounce") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.3
shot "$win" "$E2E_TMP/title.png"
"$CONVERT" "$prefix/share/pounce/res/start.bmp" "$E2E_TMP/start.png"
[ "$(title_differs "$E2E_TMP/title.png" "$E2E_TMP/start.png")" = 0 ] || fail "installed game does not show its title"
pass "installed launcher shows the title from an unrelated folder"
xdotool keydown Escape
wait_game 5; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "status $status after Esc"
pass "Esc quits with status 0"

# File names on the command line are the player's, taken from the folder the
# game was started in, though the game reads its data elsewhere.
(cd "$elsewhere" && exec "$prefix/bin/pounce" --record mine.rec) >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
win=$(game_window)
xdotool mousemove --window "$win" 240 160
press space
sleep 0.5
press space
sleep 0.5
xdotool keydown Escape
wait_game 10; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "status $status after a recorded game"
[ "$(head -n1 "$elsewhere/mine.rec" 2>/dev/null)" = "pounce-recording 1" ] ||
  fail "--record mine.rec did not land in the starting folder"
[ ! -e "$prefix/share/pounce/mine.rec" ] || fail "--record mine.rec went into the data folder"
pass "--record with a relative name writes into the starting folder"

mkdir -p "$elsewhere/sub"
(cd "$elsewhere/sub" && exec "$prefix/bin/pounce" --replay ../mine.rec) >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
win=$(game_window)
xdotool keydown Escape
wait_game 10; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "status $status after replaying ../mine.rec: $(cat "$E2E_TMP/game.err")"
pass "--replay ../mine.rec reads from the starting folder"

set +e
(cd "$elsewhere_check" && "$prefix/bin/pounce" --level room.txt --level none.txt) >"$E2E_TMP/out" 2>"$E2E_TMP/err"
status=$?
set -e
[ "$status" = 2 ] && grep -q "$elsewhere_check/none.txt" "$E2E_TMP/err" && ! grep -q "room.txt" "$E2E_TMP/err" ||
  fail "--level names from the starting folder: status $status, '$(cat "$E2E_TMP/err")'"
pass "--level reads the player's files from the starting folder"

mv "$prefix/share/pounce" "$prefix/share/pounce.gone"
set +e
"$prefix/bin/pounce" >"$E2E_TMP/out" 2>"$E2E_TMP/err"; status=$?
set -e
[ "$status" = 1 ] && grep -q "data folder" "$E2E_TMP/err" || fail "launcher without data: status $status, '$(cat "$E2E_TMP/err")'"
pass "launcher explains a missing data folder"
