#!/usr/bin/env bash
# What a player's machine feels of Pounce, measured on the real game under a
# private Xvfb beside the library's floor program (bench/floor.cpp: the same
# window, timer and keyboard, a loop that only waits for the retrace) and
# beside alex4, a platform game on the same library from Debian (when it is
# installed: apt-get install alex4), all in the same run:
#   - time from launch to the first mapped window and to the first picture
#     that is not plain black, and between the two,
#   - CPU use as % of one core over a window of seconds, on the title screen
#     and in scripted play (xdotool), the play also with the window at 2x and
#     3x and in fullscreen (a 1600x1200 screen: 3x is 1440x960),
#   - key-to-picture latency (bench/latency.cpp: a key pressed through the X
#     test extension, the window's picture read until it changes; median,
#     90th percentile and worst of a hundred presses) in the title's menu
#     (the cursor moves), in the editor (its cursor moves) and in play (the
#     cat starts to walk), each also with a storm of pointer motion over the
#     window beside it, and in alex4's menu,
#   - peak resident memory (VmHWM) on the title and after the play, the
#     game's and alex4's, and where each one's goes at its peak (its mappings
#     from /proc/PID/smaps, by kind).
# Every figure is the median of the runs, with every run's figure beside it.
#
# alex4 opens a 640x480 window (its 320x240 picture twice over), plays an
# introduction that Esc skips, and starts its game from its menu with Enter;
# it is scripted with its own keys (arrows, Alt jumps, Ctrl shoots) and run
# with a private HOME, where it keeps its settings.
#
# usage: scripts/perf.sh [--quick] [--memory] [build dir]
#   --quick   one run with 2 s windows and 10 presses, to prove the
#             measurement works
#   --memory  the memory rows only (the game's title and play and alex4's),
#             five runs with 5 s of play each
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
window=10
presses=100
learn=1500          # ms of watching the window untouched before the presses
memory_only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) runs=1; window=2; presses=10; learn=500 ;;
    --memory) memory_only=1; [ "$runs" = 1 ] || runs=5; [ "$window" = 2 ] || window=5 ;;
    *) break ;;
  esac
  shift
done
build=$(realpath "${1:-$root/build}")
game=$build/pounce
floor=$build/bench/pounce_floor
watch=$build/bench/pounce_watch
latency=$build/bench/pounce_latency
needed=("$game" "$watch")
[ -n "$memory_only" ] || needed+=("$floor" "$latency")
for program in "${needed[@]}"; do
  [ -x "$program" ] || { echo "perf.sh: $program is missing; build with -DPOUNCE_BENCH=ON" >&2; exit 1; }
done
alex4=${ALEX4:-/usr/games/alex4}
[ -x "$alex4" ] || alex4=""

# The title's demo begins after ten idle seconds: the title's own figure is
# taken before that.
title_window=$((window < 8 ? window : 8))

START_LIMIT_MS=5000
SETTLE=1            # seconds after the first picture before a window starts
CLK_TCK=$(getconf CLK_TCK)
SKY="86,198,226"    # the play view's sky colour

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pounce-perf.XXXXXX")
# No settings of the player's own: every run starts from the defaults.
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
source "$root/scripts/xvfb.sh"
PROG_PID=""
PLAYER_PID=""

# Only the processes started here are ended, each by its own id.
cleanup() {
  [ -n "$PLAYER_PID" ] && kill "$PLAYER_PID" 2>/dev/null || true
  [ -n "$PROG_PID" ] && kill "$PROG_PID" 2>/dev/null || true
  stop_xvfb
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "perf.sh: $*" >&2; exit 1; }

# launch <program> [options]: starts it from the game folder through the
# watcher, which reports its pid and start-up times; sets PROG_PID,
# MAPPED_MS, PICTURE_MS.
launch() {
  (cd "$tmp/game" && exec "$watch" "$START_LIMIT_MS" "$@") >"$tmp/watch.out" 2>"$tmp/program.err"
  read -r _ PROG_PID _ MAPPED_MS _ PICTURE_MS <"$tmp/watch.out"
  kill -0 "$PROG_PID" 2>/dev/null || fail "$1 did not keep running"
}

stop_program() {
  kill "$PROG_PID" 2>/dev/null || true
  while kill -0 "$PROG_PID" 2>/dev/null; do sleep 0.05; done
  PROG_PID=""
}

# cpu_percent <seconds>: the program's user and system time over that many
# seconds, as % of one core.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$PROG_PID/stat"; }
cpu_percent() {
  local before after
  before=$(cpu_ticks)
  sleep "$1"
  after=$(cpu_ticks)
  awk -v d=$((after - before)) -v hz="$CLK_TCK" -v s="$1" 'BEGIN { printf "%.1f", 100 * d / hz / s }'
}

peak_rss_mb() {
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$PROG_PID/status"
}

window_id() {
  local id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 480'; then
      echo "$id"; return
    fi
  done
  fail "no 480x320 window"
}

# pixel <window> <x> <y>: "r,g,b" of one pixel of the window.
pixel() {
  xwd -silent -id "$1" >"$tmp/shot.xwd"
  /usr/bin/convert "xwd:$tmp/shot.xwd" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.15; }

# root_pixel <x> <y>: "r,g,b" of one pixel of the whole screen.
root_pixel() {
  xwd -silent -root >"$tmp/root.xwd"
  /usr/bin/convert "xwd:$tmp/root.xwd" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# Walks the cat back and forth around its spawn with jumps and the item, for
# as long as it is left running.
play_script() {
  while true; do
    for dir in Right Left; do
      xdotool keydown "$dir"; sleep 0.5
      xdotool key space; sleep 0.3
      xdotool keyup "$dir"; sleep 0.1
      xdotool key c; sleep 0.3
    done
  done
}

# The decoded size of the pictures the game holds once all are loaded: its
# nine images and the back buffer, 4 bytes a pixel.
pictures_mb() {
  local total=$((480 * 320 * 4)) bmp w h
  for bmp in tileset itemset cat hook bullet start prelevel gameover youwin; do
    w=$(od -An -t d4 -j 18 -N 4 "$build/res/$bmp.bmp" | tr -d ' ')
    h=$(od -An -t d4 -j 22 -N 4 "$build/res/$bmp.bmp" | tr -d ' ')
    total=$((total + w * ${h#-} * 4))
  done
  awk -v b=$total 'BEGIN { printf "%.1f", b / 1048576 }'
}

# play_cpu <figure> <sky x> <sky y> [options]: the scripted play's CPU with
# the game started with those options; (x, y) is a screen pixel of sky once
# play has begun.
play_cpu() {
  local figure=$1 x=$2 y=$3
  shift 3
  launch "$game" "$@"
  sleep "$SETTLE"
  xdotool mousemove 10 10
  press space
  press space
  sleep 0.3
  [ "$(root_pixel "$x" "$y")" = "$SKY" ] || fail "Space did not lead into play with $* (run $run)"
  play_script &
  PLAYER_PID=$!
  fig[$figure]+=" $(cpu_percent "$window")"
  kill "$PLAYER_PID"; wait "$PLAYER_PID" 2>/dev/null || true; PLAYER_PID=""
  for key in Right Left; do xdotool keyup "$key"; done
  stop_program
}

# alex4 to its menu (Esc skips the introduction), then into its game (Enter
# on the first entry); the pointer rests in its window, which then has the
# keys.
alex4_play_script() {
  while true; do
    for dir in Right Left; do
      xdotool keydown "$dir"; sleep 0.5
      xdotool key Alt_L; sleep 0.3
      xdotool keyup "$dir"; sleep 0.1
      xdotool key Control_L; sleep 0.3
    done
  done
}

measure_alex4() {
  mkdir -p "$tmp/alex4home"
  (cd "$tmp/alex4home" && HOME="$tmp/alex4home" exec "$watch" "$START_LIMIT_MS" "$alex4") \
    >"$tmp/watch.out" 2>"$tmp/alex4.err"
  read -r _ PROG_PID _ MAPPED_MS _ PICTURE_MS <"$tmp/watch.out"
  kill -0 "$PROG_PID" 2>/dev/null || fail "alex4 did not keep running"
  fig[alex4_mapped]+=" $MAPPED_MS"
  fig[alex4_picture]+=" $PICTURE_MS"
  fig[alex4_after_map]+=" $(awk -v p="$PICTURE_MS" -v m="$MAPPED_MS" 'BEGIN { printf "%.1f", p - m }')"
  xdotool mousemove 320 240
  sleep 0.5
  press Escape
  sleep "$SETTLE"
  kill -0 "$PROG_PID" 2>/dev/null || fail "alex4 ended on Esc in its introduction (run $run)"
  fig[alex4_title]+=" $(cpu_percent "$window")"
  local win id
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 640' && win=$id
  done
  # Its menu keeps its cursor on the first entry, which Enter starts.
  [ -n "$memory_only" ] || key_latency alex4_menu "$win" 20,460 Down Up
  fig[alex4_title_rss]+=" $(peak_rss_mb)"
  press Return
  sleep 3                 # its level's opening banner
  alex4_play_script &
  PLAYER_PID=$!
  fig[alex4_play]+=" $(cpu_percent "$window")"
  kill "$PLAYER_PID"; wait "$PLAYER_PID" 2>/dev/null || true; PLAYER_PID=""
  for key in Right Left; do xdotool keyup "$key"; done
  fig[alex4_rss]+=" $(peak_rss_mb)"
  alex4_table=$(memory_table "$alex4")
  stop_program
}

# key_latency <figure> <window> <storm x,y> <key> <second key>: the
# latencies of the presses alone and then with a pointer storm at that window
# position; each of the three figures (median, 90th percentile, worst) of
# each goes to its own row.
key_latency() {
  local figure=$1 win=$2 at=$3 out
  shift 3
  out=$("$latency" --count "$presses" --learn "$learn" "$win" "$@")
  read -r _ a _ b _ c _ <<<"$out"
  fig[${figure}_median]+=" $a"; fig[${figure}_p90]+=" $b"; fig[${figure}_worst]+=" $c"
  out=$("$latency" --count "$presses" --learn "$learn" --storm "$at" "$win" "$@")
  read -r _ a _ b _ c _ <<<"$out"
  fig[${figure}_storm_median]+=" $a"; fig[${figure}_storm_p90]+=" $b"; fig[${figure}_storm_worst]+=" $c"
}

# memory_table <executable>: the running program's resident memory by kind
# of mapping, in kB, one "kind=kB" a line. An anonymous mapping just above an
# inaccessible page is a thread's stack (the page is its guard); one that
# starts on a 64 MB boundary with an inaccessible reservation just above it
# is a thread's heap (the C library reserves 64 MB for each, so aligned, and
# opens it as it grows); the other anonymous memory is the pictures, the
# back buffer, the C library's large blocks and the libraries' own small
# mappings.
memory_table() {
  awk -v exe="$1" '
    /^[0-9a-f]+-[0-9a-f]+ / {
      n++; split($1, r, "-"); start[n] = r[1]; end[n] = r[2]; perm[n] = $2; name[n] = $6; rss[n] = 0; next
    }
    /^Size:/ { size[n] = $2 }
    /^Rss:/ { rss[n] = $2 }
    END {
      for (i = 1; i <= n; i++) {
        f = name[i]
        if (f == exe) k = (perm[i] ~ /x/ ? "code" : "data")
        else if (f == "[heap]") k = "heap"
        else if (f ~ /^\[stack/) k = "mainstack"
        else if (f ~ /SYSV/) k = "window"
        else if (f == "" && perm[i] == "rw-p") {
          a = start[i]; l = length(a)
          if (i > 1 && name[i-1] == "" && perm[i-1] == "---p" && size[i-1] == 4 && end[i-1] == a) k = "stacks"
          else if (substr(a, l - 5) == "000000" && index("048c", substr(a, l - 6, 1)) > 0 &&
                   i < n && name[i+1] == "" && perm[i+1] == "---p" && end[i] == start[i+1]) k = "arenas"
          else k = "anon"
        }
        else if (f ~ /libasound|alsa/) k = "alsa"
        else if (f ~ /liballeg|\/allegro\//) k = "allegro"
        else if (f ~ /libX|libxcb/) k = "x11"
        else if (f ~ /\/(libc|libm|ld-linux[^\/]*)\.so/) k = "libc"
        else k = "files"
        kb[k] += rss[i]; total += rss[i]
      }
      for (k in kb) print k "=" kb[k]
      print "total=" total
    }' "/proc/$PROG_PID/smaps"
}

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

start_xvfb 1600x1200x24
mkdir -p "$tmp/game" "$tmp/data"
cp -r "$build/res" "$tmp/game/res"

declare -A fig
for run in $(seq "$runs"); do
  # The floor: started, left alone for the window, ended.
  if [ -z "$memory_only" ]; then
    launch "$floor"
    fig[floor_mapped]+=" $MAPPED_MS"
    sleep "$SETTLE"
    fig[floor_cpu]+=" $(cpu_percent "$window")"
    fig[floor_rss]+=" $(peak_rss_mb)"
    stop_program
  fi

  # The game: the title screen, then Space twice into play and the scripted
  # keys, then its peak memory.
  launch "$game"
  [ "$PICTURE_MS" != -1.0 ] || fail "the game showed no picture within $START_LIMIT_MS ms"
  fig[game_mapped]+=" $MAPPED_MS"
  fig[game_picture]+=" $PICTURE_MS"
  fig[game_after_map]+=" $(awk -v p="$PICTURE_MS" -v m="$MAPPED_MS" 'BEGIN { printf "%.1f", p - m }')"
  sleep "$SETTLE"
  fig[game_title]+=" $(cpu_percent "$title_window")"

  win=$(window_id)
  # The pointer rests beside the menu, where it moves nothing.
  xdotool mousemove --window "$win" 20 300
  # Any key ends the title's demo, should it have begun; Shift does
  # nothing else there.
  press Shift_L
  if [ -n "$memory_only" ]; then press Down; press Up; else key_latency title "$win" 20,300 Down Up; fi
  fig[game_title_rss]+=" $(peak_rss_mb)"
  press space
  press space
  sleep 0.3
  [ "$(pixel "$win" 200 60)" = "$SKY" ] || fail "Space did not lead into play (run $run)"
  play_script &
  PLAYER_PID=$!
  fig[game_play]+=" $(cpu_percent "$window")"
  kill "$PLAYER_PID"; wait "$PLAYER_PID" 2>/dev/null || true; PLAYER_PID=""
  for key in Right Left; do xdotool keyup "$key"; done
  sleep 0.5
  [ -n "$memory_only" ] || key_latency play "$win" 20,300 Right Left
  fig[game_rss]+=" $(peak_rss_mb)"
  game_table=$(memory_table "$game")
  stop_program
  if [ -n "$memory_only" ]; then
    [ -z "$alex4" ] || measure_alex4
    continue
  fi

  # The editor on a new level: its cursor moves with the arrows.
  launch "$game" --edit "$tmp/data/level.txt"
  sleep "$SETTLE"
  win=$(window_id)
  xdotool mousemove --window "$win" 20 300
  key_latency editor "$win" 20,300 Right Left
  stop_program

  # The same play in larger windows and in fullscreen: the window sits at
  # the screen's corner (no window manager), fullscreen centres the 3x
  # picture on the 1600x1200 screen.
  play_cpu play_2x 400 120 --scale 2
  play_cpu play_3x 600 180 --scale 3
  play_cpu play_full 680 300 --fullscreen

  [ -z "$alex4" ] || measure_alex4
done

m() { [ -n "${fig[$1]:-}" ] && echo "${fig[$1]}" | median || echo -; }
# cell <name>: the median with every run's figure beside it.
cell() {
  if [ -z "${fig[$1]:-}" ]; then echo -; return; fi
  if [ "$runs" -gt 1 ]; then echo "$(m "$1") ($(echo ${fig[$1]}))"; else m "$1"; fi
}
times() { awk -v a="$1" -v f="$2" 'BEGIN { printf "%.1f", a * f }'; }
play=$(m game_play)
if [ -n "$alex4" ]; then
  vs_alex4() { echo "<= $(m "$1")"; }
  alex4_note="alex4: its 640x480 window (2x); its title is its menu, its play the first level"
else
  vs_alex4() { echo "(alex4 not installed)"; }
  alex4_note="alex4 is not installed (apt-get install alex4): its column is empty"
fi
row() { printf '%-46s | %-26s | %-26s | %-26s | %s\n' "$@"; }

# The resident memory by kind at the peak of the play, last run, beside
# alex4's.
where_memory() {
  local kind label
  printf '%-46s | %-12s | %s\n' "resident at the play's peak, last run (kB)" pounce alex4
  while IFS='|' read -r kind label; do
    printf '%-46s | %-12s | %s\n' "$label" \
      "$(sed -n "s/^$kind=//p" <<<"${game_table:-}" | grep . || echo 0)" \
      "$(sed -n "s/^$kind=//p" <<<"${alex4_table:-}" | grep . || echo -)"
  done <<'KINDS'
code|its executable's code
data|its executable's other pages
heap|C library heap
arenas|threads' heaps
stacks|threads' stacks
mainstack|main stack
anon|pictures, back buffer, large blocks
window|the window's image (X shared memory)
allegro|Allegro and its modules
x11|X libraries
libc|C and maths libraries, loader
alsa|ALSA
files|other files (locale, other libraries)
total|total
KINDS
}

if [ -n "$memory_only" ]; then
  echo "Pounce under Xvfb (1600x1200x24): peak resident memory, median of $runs run(s), ${window} s of play"
  row "" pounce "" alex4 target
  row "peak RSS, title (MB)" "$(cell game_title_rss)" "" "$(cell alex4_title_rss)" "$(vs_alex4 alex4_title_rss)"
  row "peak RSS (MB)" "$(cell game_rss)" "" "$(cell alex4_rss)" "$(vs_alex4 alex4_rss)"
  where_memory
  exit 0
fi

echo "Pounce under Xvfb (1600x1200x24): median of $runs run(s), CPU as % of one core over ${window} s (Pounce's title ${title_window} s)"
row "" pounce floor alex4 target
row "window mapped (ms)" "$(cell game_mapped)" "$(cell floor_mapped)" "$(cell alex4_mapped)" "-"
row "first picture (ms)" "$(cell game_picture)" "-" "$(cell alex4_picture)" "$(vs_alex4 alex4_picture)"
row "first picture after map (ms)" "$(cell game_after_map)" "-" "$(cell alex4_after_map)" "<= 10, $(vs_alex4 alex4_after_map)"
row "CPU, title screen (%)" "$(cell game_title)" "$(cell floor_cpu)" "$(cell alex4_title)" "$(vs_alex4 alex4_title)"
row "CPU, scripted play (%)" "$(cell game_play)" "-" "$(cell alex4_play)" "$(vs_alex4 alex4_play)"
row "CPU, play at 2x (%)" "$(cell play_2x)" "-" "-" "<= $(times "$play" 1.5)"
row "CPU, play at 3x (%)" "$(cell play_3x)" "-" "-" "<= $(times "$play" 1.5)"
row "CPU, play fullscreen (%)" "$(cell play_full)" "-" "-" "<= $(times "$play" 1.5)"
row "peak RSS, title (MB)" "$(cell game_title_rss)" "-" "$(cell alex4_title_rss)" "$(vs_alex4 alex4_title_rss)"
row "peak RSS (MB)" "$(cell game_rss)" "$(cell floor_rss)" "$(cell alex4_rss)" "$(vs_alex4 alex4_rss)"
for scene in title editor play; do
  for storm in "" _storm; do
    label="$scene${storm:+, storm}"
    alex4_cell=-
    [ "$scene" = title ] && alex4_cell="$(cell alex4_menu${storm}_p90)"
    for stat in median p90 worst; do
      if [ "$stat" = p90 ]; then target=$([ "$scene" = play ] && echo "<= 52 (a tick)" || echo "<= 27 (a frame), $(vs_alex4 alex4_menu${storm}_p90)")
      else target=-; fi
      a=-; [ "$scene" = title ] && a="$(cell alex4_menu${storm}_$stat)"
      row "key to picture, $label, $stat (ms)" "$(cell ${scene}${storm}_$stat)" "-" "$a" "$target"
    done
  done
done
echo "($alex4_note; the floor draws no picture, only its black window;"
echo " the decoded pictures of Pounce with its back buffer: $(pictures_mb) MB;"
echo " alex4's key-to-picture rows are its menu's, beside the title's)"
where_memory
