#!/usr/bin/env bash
# "play cost": what the real program costs while a player looks at it, with every
# effect on (music, sound effects, bubbles, the maximised window).
#
#   bench_play [--seconds S] [--rounds N] [--screens "WxH ..."] [PROGRAM...]
#
# For each screen (default 1024x768 and 1280x1024, each on its own Xvfb with openbox
# as the window manager, sound through SDL's dummy driver) and each round, every
# PROGRAM (default: the kelvara beside this script) is started from a fresh copy of its
# folder with fresh settings, in turn, so that two builds given side by side are
# measured under the same load. Each is then left alone, S seconds (default 20) in each
# of three places:
#   welcome   the first window;
#   start     the game window before a game (the blinking "Start Game!", music);
#   game      a game that plays itself once its first block has been dropped (each
#             next block falls with its trail of bubbles, music).
# CPU is the process's user + system time from /proc/PID/stat over those seconds,
# as a share of one core (a figure that holds up on a loaded machine, unlike wall
# times); wake-ups are its threads' voluntary context switches a second (on a virtual
# machine each costs the process more time than most of the work it wakes for, and
# the count does not depend on the load); memory is the resident set at the end of
# each place and the peak.
# The medians over the rounds are printed per program and screen, in the form the
# README quotes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seconds=20
rounds=1
screens="1024x768 1280x1024"
programs=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --screens) screens=$2; shift 2 ;;
    *) programs+=("$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"); shift ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || programs=("$here/kelvara")
for t in Xvfb openbox xdotool xprop; do
  command -v $t >/dev/null || { echo "bench_play: $t is missing (scripts/setup)" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb=""; wm=""; app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Voluntary context switches of all the process's threads: how often it slept and woke.
wakes() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n + 0 }'; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

start_display() {
  # -noreset: the xdpyinfo look below must not make the server reset (and drop the
  # client connecting next) when it leaves.
  Xvfb -displayfd 7 -screen 0 "${1}x24" -nolisten tcp -noreset 7>"$tmp/display" >/dev/null 2>&1 &
  xvfb=$!
  local n=""
  for _ in $(seq 200); do
    n=$(head -n1 "$tmp/display" 2>/dev/null || true)
    [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    sleep 0.05
  done
  export DISPLAY=":$n"
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

stop_display() {
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  wm=""; xvfb=""
}

window() {
  local id=""
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# CPU (% of a core) over the measuring time, resident MB, wake-ups a second.
measure() {
  sleep 2  # the place settles: its first paints and sounds are not what it costs
  local t0 t1 w0 w1
  t0=$(cpu_ticks "$app"); w0=$(wakes "$app")
  sleep "$seconds"
  t1=$(cpu_ticks "$app"); w1=$(wakes "$app")
  echo "$(awk -v d=$((t1 - t0)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / t / s }')" \
       "$(awk -v k="$(status_kb "$app" VmRSS)" 'BEGIN { printf "%.1f", k / 1024 }')" \
       "$(awk -v d=$((w1 - w0)) -v s="$seconds" 'BEGIN { printf "%.0f", d / s }')"
}

run_once() {
  local prog=$1 out=$2
  rm -rf "$tmp/app" "$tmp/config"
  mkdir -p "$tmp/app" "$tmp/config"
  # The program, its libraries and its data; not the tests and benchmarks beside it.
  local e
  for e in "$(dirname "$prog")"/*; do
    if [ -d "$e" ] || [ "$e" = "$prog" ] || [ ! -x "$e" ] || [[ $e == *.so* ]]; then
      cp -r "$e" "$tmp/app/"
    fi
  done
  rm -rf "$tmp/app/scores"
  XDG_CONFIG_HOME="$tmp/config" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
    "$tmp/app/$(basename "$prog")" >/dev/null 2>&1 &
  app=$!
  local welcome game w s g
  welcome=$(window ' Welcome to Kelvara') || { echo "bench_play: no welcome window" >&2; return 1; }
  w=$(measure)
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 && break
    xdotool windowactivate --sync "$welcome" >/dev/null 2>&1 || true
    xdotool key --window "$welcome" Return >/dev/null 2>&1 || true
    xdotool keyup Return >/dev/null 2>&1 || true  # the window closed before the release came
    sleep 0.3
  done
  game=$(window Kelvara) || { echo "bench_play: no game window" >&2; return 1; }
  s=$(measure)
  xdotool windowactivate --sync "$game" >/dev/null 2>&1 || true
  xdotool key --window "$game" F2
  # The first block falls without a trail; a hard drop lands it, and from the next
  # block on each falling block trails its bubbles, as in the rest of a game.
  sleep 1
  xdotool key --window "$game" space
  g=$(measure)
  echo "$w $s $g $(awk -v k="$(status_kb "$app" VmHWM)" 'BEGIN { printf "%.1f", k / 1024 }')" >>"$out"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "bench_play: ${seconds} s in each place, ${rounds} round(s), screens ${screens}"
for screen in $screens; do
  start_display "$screen"
  for r in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do
      run_once "${programs[$i]}" "$tmp/result.$screen.$i" || true
    done
  done
  stop_display
  for i in "${!programs[@]}"; do
    f="$tmp/result.$screen.$i"
    [ -s "$f" ] || { echo "$screen ${programs[$i]}: no result"; continue; }
    col() { awk -v c="$1" '{ print $c }' "$f" | median; }
    echo "screen $screen, ${programs[$i]}:"
    printf '  welcome:      CPU %5s %% of a core, %4s wake-ups/s, resident %5s MB\n' "$(col 1)" "$(col 3)" "$(col 2)"
    printf '  start screen: CPU %5s %% of a core, %4s wake-ups/s, resident %5s MB\n' "$(col 4)" "$(col 6)" "$(col 5)"
    printf '  playing:      CPU %5s %% of a core, %4s wake-ups/s, resident %5s MB (peak %s MB)\n' "$(col 7)" "$(col 9)" "$(col 8)" "$(col 10)"
  done
done
