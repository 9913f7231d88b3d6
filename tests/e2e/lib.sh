# End-to-end helpers: run the real program on its own Xvfb display, drive it with
# xdotool, take screenshots with ImageMagick. Source this file from a test script.
#
#   e2e_start PROGRAM [ARGS...]   starts Xvfb and the program in a fresh folder (a copy of
#                                 the program's folder; with E2E_PROGRAM_ONLY=1 only the
#                                 program and its libraries)
#   e2e_display                   starts Xvfb only (for a test that starts the program)
#   e2e_window TITLE              waits for a window with that title; prints its id
#   e2e_key KEY...                sends keys to the program's window
#   e2e_answer TITLE KEY          waits for a dialog with that title and presses KEY in it
#   e2e_shot NAME                 saves a screenshot of the window as $E2E_OUT/NAME.png
#                                 ($E2E_OUT: the test's own folder of screenshots)
#   e2e_alive                     true while the program runs
#   e2e_pixel FILE X Y            prints the pixel as "r,g,b"
#   e2e_art_at SHOT ART X0 Y0 SCALE "X Y"...
#                                 fails unless each pixel (X, Y) of ART shows in SHOT at
#                                 (X0 + SCALE X, Y0 + SCALE Y)
#   e2e_board_place               tells the window's layout from a screenshot: sets
#                                 E2E_LAYOUT, E2E_W, E2E_H (the window's size), BX, BY
#                                 (the board's corner in it) and BOARD_ART (its art file
#                                 under $E2E_ART; the window may lie partly off
#                                 a small screen, and the shot with it)
#
# KELVARA_E2E_SCREEN (WxH, default 1280x1024) sets the screen's size; E2E_WM=openbox
# before e2e_start runs a window manager on the display (to minimise and maximise).
set -euo pipefail

# Each test keeps its screenshots in a folder of its own: tests run side by side and
# use the same names (place.png, ...).
E2E_OUT=${KELVARA_E2E_OUT:-/tmp/kelvara-e2e}/$(basename "$0" .sh)
# The art as drawn by tools/artgen (the program carries its own copy built in).
E2E_ART=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/art" && pwd)
mkdir -p "$E2E_OUT"
E2E_TMP=$(mktemp -d)
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_SCREEN=${KELVARA_E2E_SCREEN:-1280x1024}
E2E_APP_PID=""
E2E_WIN=""

e2e_cleanup() {
  [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null || true
  [ -n "$E2E_WM_PID" ] && kill "$E2E_WM_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() { echo "e2e: FAIL: $*" >&2; exit 1; }

e2e_start() {
  local prog=$1; shift
  e2e_display
  # The program runs from its own copy of the program folder, with its own settings,
  # data and runtime folders, never a player's or another test's.
  mkdir -p "$E2E_TMP/app"
  if [ -n "${E2E_PROGRAM_ONLY:-}" ]; then
    # Nothing but the program and the libraries beside it.
    cp "$prog" "$E2E_TMP/app/"
    find "$(dirname "$prog")" -maxdepth 1 -name '*.so*' -exec cp -P {} "$E2E_TMP/app/" \;
  else
    cp -r "$(dirname "$prog")"/. "$E2E_TMP/app/"
  fi
  rm -rf "$E2E_TMP/app/scores"
  E2E_APP_DIR="$E2E_TMP/app"
  # A test may lay out settings or files first by defining e2e_before_start.
  if declare -F e2e_before_start >/dev/null; then e2e_before_start; fi
  "$E2E_TMP/app/$(basename "$prog")" "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
}

# Starts Xvfb and points the program's environment at the test's own folders
# ($E2E_TMP/config, data and run).
e2e_display() {
  # Xvfb picks a free display itself and tells us which. A server of another test that
  # is just ending can still remove the socket of the display number it gave up, so
  # the new display is only taken once a client can reach it; else a fresh server.
  local n="" try
  for try in 1 2 3; do
    Xvfb -displayfd 7 -screen 0 "${E2E_SCREEN}x24" -nolisten tcp 7>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    n=""
    for _ in $(seq 100); do
      n=$(head -n1 "$E2E_TMP/display" 2>/dev/null || true)
      [ -n "$n" ] && break
      sleep 0.05
    done
    [ -n "$n" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    for _ in $(seq 20); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && break 2
      sleep 0.1
    done
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    [ "$try" -lt 3 ] || e2e_fail "no client could reach Xvfb's display :$n"
  done
  export DISPLAY=":$n"
  if [ -n "${E2E_WM:-}" ]; then
    command -v "$E2E_WM" >/dev/null || e2e_fail "no $E2E_WM on this machine: run scripts/setup"
    "$E2E_WM" --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
  mkdir -p "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/run"
  chmod 700 "$E2E_TMP/run"
  export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data" XDG_RUNTIME_DIR="$E2E_TMP/run"
  export SDL_AUDIODRIVER=dummy
  export QT_QPA_PLATFORM=xcb
}

e2e_alive() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

e2e_window() {
  local title=$1 id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    e2e_alive || e2e_fail "the program ended before its window showed: $(cat "$E2E_TMP/app.log")"
    sleep 0.1
  done
  [ -n "$id" ] || e2e_fail "no window named '$title'"
  E2E_WIN=$id
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" 2>/dev/null || true
  echo "$id"
}

# The program opens on its welcome window, where Play has the focus; Return on it
# hands over to the game window, whose id this prints (and keeps in E2E_WIN).
e2e_play() {
  local welcome
  welcome=$(e2e_window ' Welcome to Kelvara')
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 && break
    # Only the welcome window may get the key: it may be gone by now.
    if xdotool search --onlyvisible --name '^ Welcome to Kelvara$' >/dev/null 2>&1; then
      xdotool windowactivate --sync "$welcome" >/dev/null 2>&1 || true
      xdotool key --window "$welcome" Return >/dev/null 2>&1 || true
    fi
    e2e_alive || e2e_fail "the program ended after Play: $(cat "$E2E_TMP/app.log")"
    sleep 0.3
  done
  E2E_WIN=""
  e2e_window Kelvara
}

e2e_key() {
  for k in "$@"; do
    xdotool key --window "$E2E_WIN" --clearmodifiers "$k" 2>/dev/null || xdotool key "$k"
    sleep 0.05
  done
}

e2e_answer() {
  local title=$1 key=$2 id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    e2e_alive || e2e_fail "the program ended before '$title' showed"
    sleep 0.1
  done
  [ -n "$id" ] || e2e_fail "no dialog named '$title'"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.2
  xdotool key --clearmodifiers "$key"
}

e2e_shot() {
  local f="$E2E_OUT/$1.png"
  import -window "${E2E_WIN:-root}" "$f"
  echo "$f"
}

e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

e2e_art_at() {
  local shot=$1 art=$2 x0=$3 y0=$4 scale=$5 p want got
  shift 5
  for p in "$@"; do
    set -- $p
    want=$(e2e_pixel "$E2E_ART/$art" "$1" "$2")
    got=$(e2e_pixel "$shot" $((x0 + scale * $1)) $((y0 + scale * $2)))
    [ "$got" = "$want" ] || e2e_fail "pixel ($1,$2) of $art shows as $got, not $want"
  done
}

e2e_board_place() {
  local shot size sw w
  sw=${E2E_SCREEN%x*}
  # A maximised window takes its size from the window manager a little after it shows.
  for _ in $(seq 100); do
    xprop -id "$E2E_WIN" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ || break
    w=$(xdotool getwindowgeometry "$E2E_WIN" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ "${w:-0}" -ge $((sw - 20)) ] && { sleep 0.5; break; }
    sleep 0.1
  done
  # A slow machine may still be laying the window out: wait until its size holds.
  local g1 g2=""
  for _ in $(seq 30); do
    g1=$(xdotool getwindowgeometry "$E2E_WIN" 2>/dev/null | sed -n 's/.*Geometry: //p')
    sleep 0.3
    g2=$(xdotool getwindowgeometry "$E2E_WIN" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ -n "$g1" ] && [ "$g1" = "$g2" ] && break
  done
  shot=$(e2e_shot place)
  size=$(identify -format "%w %h" "$shot")
  E2E_W=${size% *} E2E_H=${size#* }
  if [ "$E2E_W" -ge 790 ] && [ "$E2E_W" -le 800 ] && [ "$E2E_H" -ge 560 ] && [ "$E2E_H" -le 612 ]; then
    # 800 x 612, or as much of it as an 800 x 600 screen leaves.
    E2E_LAYOUT=small BX=300 BY=49 BOARD_ART=kelvara/08.png
  elif [ "$E2E_W" = 1018 ] && [ "$E2E_H" = 744 ] && [ "$sw" -gt 1280 ]; then
    E2E_LAYOUT=medium-window BX=410 BY=133 BOARD_ART=kelvara/07.png
  elif [ "$sw" -le 1024 ]; then
    E2E_LAYOUT=medium-maximised BX=410 BY=133 BOARD_ART=kelvara/07.png
  else
    # Centred on the window's width: (W - 3000) / 2 twips, to the nearest pixel.
    E2E_LAYOUT=large BX=$(( (E2E_W * 15 - 3000 + 15) / 30 )) BY=233 BOARD_ART=general/23.png
  fi
  # A window larger than the screen is shot only where it is on the screen.
  local ax ay
  ax=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left X: *//p')
  ay=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
  [ "${ax:-0}" -lt 0 ] && BX=$((BX + ax))
  [ "${ay:-0}" -lt 0 ] && BY=$((BY + ay))
  return 0
}
