# The screenshot script works against the real game: every picture it takes
# is a 480x320 window capture.
source "$(dirname "$0")/lib.sh"

bash "$(dirname "$0")/../../scripts/screenshots.sh" "$BUILD_DIR" "$E2E_TMP/shots" >"$E2E_TMP/list" || fail "screenshot script failed"
for name in title prelevel play play-walk; do
  [ "$("$CONVERT" "$E2E_TMP/shots/$name.png" -format '%w %h' info:)" = "480 320" ] || fail "$name.png is not a 480x320 capture"
done
pass "screenshots taken"
