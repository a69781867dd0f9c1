# A private X server for the scripts that drive the real game (the
# end-to-end tests, the performance and screenshot scripts). Source it, then:
#
#   start_xvfb [WxHxD]   starts Xvfb on a display number it picks itself
#                        (800x600x24 unless told), waits until it answers,
#                        exports DISPLAY and keeps its PID in XVFB_PID;
#                        returns 1, with Xvfb's own words on stderr, when it
#                        does not start
#   stop_xvfb            ends that server, by its PID, and waits for it
#
# Only the server started here is ever ended.

XVFB_PID=""

start_xvfb() {
  local screen=${1:-800x600x24} numberfile logfile
  numberfile=$(mktemp "${TMPDIR:-/tmp}/pounce-xvfb.XXXXXX")
  logfile=$(mktemp "${TMPDIR:-/tmp}/pounce-xvfb-log.XXXXXX")
  # -displayfd: Xvfb writes its display number there once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numberfile" 2>"$logfile" &
  XVFB_PID=$!
  # Up to 20 s on a loaded machine; a server that has died is not waited for.
  local _
  for _ in $(seq 400); do
    [ -s "$numberfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$numberfile" ]; then
    echo "Xvfb did not start ($screen):" >&2
    tail -n 5 "$logfile" >&2
    rm -f "$numberfile" "$logfile"
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$(head -n1 "$numberfile")"
  rm -f "$numberfile" "$logfile"
}

stop_xvfb() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}
