# Started where no display can be opened, the game says why on stderr and
# ends with status -1 (255), without a crash.
source "$(dirname "$0")/lib.sh"

dir=$(make_game_dir)
set +e
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$POUNCE_BIN") >"$E2E_TMP/out" 2>"$E2E_TMP/err"
status=$?
set -e
[ "$status" = 255 ] || fail "status $status, expected 255 (stderr: $(cat "$E2E_TMP/err"))"
grep -q "pounce: the game library could not start" "$E2E_TMP/err" || fail "no clear message on stderr: $(cat "$E2E_TMP/err")"
[ "$(wc -l <"$E2E_TMP/err")" -le 2 ] || fail "more than the one message on stderr"
[ ! -e "$dir/core" ] || fail "a core file was left"
pass "no display: message and status 255"
