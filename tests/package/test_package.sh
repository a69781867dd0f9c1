# The Debian package as a distribution would take it: built from this tree by
# scripts/package.sh, quiet under lintian, its AppStream data and menu entry
# valid, its version the project's, its files only where Debian puts a game's;
# unpacked into a throwaway root, the game runs from any folder to its title
# and out with Esc, writing nothing into its own tree, and the level check
# finds the data there too.
# POUNCE_DEB=FILE checks a package already built instead of building one.
source "$(dirname "$0")/../e2e/lib.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

version=$(bash "$source_dir/scripts/check_version.sh") || fail "the versions disagree"
deb=${POUNCE_DEB:-}
if [ -z "$deb" ]; then
  started=$SECONDS
  bash "$source_dir/scripts/package.sh" "$E2E_TMP/deb" >"$E2E_TMP/package.log" 2>&1 ||
    fail "scripts/package.sh failed: $(tail -n 30 "$E2E_TMP/package.log")"
  deb="$E2E_TMP/deb/pounce_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
  [ -f "$deb" ] || fail "scripts/package.sh made no $deb"
  pass "package built in $((SECONDS - started)) s"
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is version $(dpkg-deb -f "$deb" Version), not $version"
dpkg-deb -f "$deb" Depends | grep -q 'liballegro4' || fail "no run-time dependency on the game library"

lintian --fail-on error,warning "$deb" >"$E2E_TMP/lintian.out" 2>&1 ||
  fail "lintian: $(cat "$E2E_TMP/lintian.out")"
grep -E '^[EW]: ' "$E2E_TMP/lintian.out" && fail "lintian has errors or warnings"
pass "lintian: no errors, no warnings"
sed 's/^/  lintian: /' "$E2E_TMP/lintian.out"

# Only where Debian puts a game's files, and every file a player needs.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -e 's|^\./||' -e 's|/$||' | grep . >"$E2E_TMP/files"
allowed='^usr(/games(/pounce|/pounce-levelcheck)?|/share(/games(/pounce(/.*)?)?|/applications(/pounce\.desktop)?'
allowed+='|/metainfo(/io\.github\.pounce_game\.Pounce\.metainfo\.xml)?|/icons(/hicolor(/[0-9]+x[0-9]+(/apps(/pounce\.png)?)?)?)?'
allowed+='|/man(/man6(/pounce(-levelcheck)?\.6\.gz)?)?|/doc(/pounce(/[^/]+)?)?|/lintian(/overrides(/pounce)?)?)?)?$'
grep -Ev "$allowed" "$E2E_TMP/files" && fail "files outside a game's places (above)"
for f in usr/games/pounce usr/games/pounce-levelcheck usr/share/games/pounce/res/tileset.bmp \
         usr/share/games/pounce/res/l3.map usr/share/games/pounce/res/music/title.wav \
         usr/share/applications/pounce.desktop usr/share/metainfo/io.github.pounce_game.Pounce.metainfo.xml \
         usr/share/icons/hicolor/64x64/apps/pounce.png usr/share/icons/hicolor/128x128/apps/pounce.png \
         usr/share/man/man6/pounce.6.gz usr/share/man/man6/pounce-levelcheck.6.gz \
         usr/share/doc/pounce/copyright usr/share/doc/pounce/NEWS.gz; do
  grep -qx "$f" "$E2E_TMP/files" || fail "not in the package: $f"
done
pass "files in /usr/games, /usr/share/games/pounce and the desktop's places only"

root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
metainfo="$root/usr/share/metainfo/io.github.pounce_game.Pounce.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/appstream.out" 2>&1 ||
  fail "appstreamcli: $(cat "$E2E_TMP/appstream.out")"
grep -Eq '^[EW]: ' "$E2E_TMP/appstream.out" && fail "appstreamcli warns: $(cat "$E2E_TMP/appstream.out")"
desktop-file-validate "$root/usr/share/applications/pounce.desktop" || fail "the menu entry does not validate"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || fail "the metadata launches $launchable, which is not installed"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "the metadata has no release $version"
grep -qx 'Categories=Game;ArcadeGame;' "$root/usr/share/applications/pounce.desktop" &&
  grep -q '^Keywords=' "$root/usr/share/applications/pounce.desktop" || fail "the menu entry lacks its games categories or keywords"
pass "AppStream metadata and menu entry validate, the launchable is installed"
sed 's/^/  appstreamcli: /' "$E2E_TMP/appstream.out"

[ "$("$root/usr/games/pounce" --version)" = "pounce $version" ] || fail "pounce --version: $("$root/usr/games/pounce" --version)"
pass "pounce --version says $version"

# The unpacked tree must stay as dpkg put it, so that removing the package
# leaves nothing behind; the player's files go to the XDG folders of lib.sh.
touch "$E2E_TMP/unpacked"
sleep 1
elsewhere="$E2E_TMP/elsewhere"; mkdir -p "$elsewhere"
printf 'grid\nSSSSSSSS\nS@....ES\nSSSSSSSS\n' >"$elsewhere/room.txt"
(cd "$elsewhere" && "$root/usr/games/pounce-levelcheck" --picture room.txt room.bmp) >"$E2E_TMP/check.out" 2>&1 &&
  [ -s "$elsewhere/room.bmp" ] || fail "the packaged level check drew no picture: $(cat "$E2E_TMP/check.out")"
pass "the packaged level check finds the data in /usr/share/games/pounce"

start_xvfb
(cd "$elsewhere" && exec "$root/usr/games/pounce") >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
GAME_PID=$!
win=$(game_window)
xdotool mousemove --window "$win" 240 160
sleep 0.3
shot "$win" "$E2E_TMP/title.png"
"$CONVERT" "$root/usr/share/games/pounce/res/start.bmp" "$E2E_TMP/start.png"
[ "$(title_differs "$E2E_TMP/title.png" "$E2E_TMP/start.png")" = 0 ] || fail "the packaged game does not show its title"
xdotool keydown Escape
wait_game 5; status=$GAME_STATUS
xdotool keyup Escape
[ "$status" = 0 ] || fail "status $status after Esc"
pass "the packaged game shows its title from an unrelated folder and Esc quits with status 0"
changed=$(find "$root" -newer "$E2E_TMP/unpacked")
[ -z "$changed" ] || fail "the game wrote into its installed tree: $changed"
pass "nothing written into the installed tree"
