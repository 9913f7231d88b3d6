# End-to-end helpers: run the real program on its own Xvfb display, drive it with
# xdotool, take screenshots with ImageMagick. Source this file from a test script.
#
#   e2e_start PROGRAM [ARGS...]   starts Xvfb and the program in a fresh folder (a copy of
#                                 the program's folder; with E2E_PROGRAM_ONLY=1 only the
#                                 program and its libraries)
#   e2e_display                   starts Xvfb only (for a test that starts the program)
#   e2e_window TITLE              waits for a window with that title and gives it the
#                                 keyboard focus; prints its id
#   e2e_play                      Return on the welcome window's Play: waits for the game
#                                 window to take over, with the focus; prints its id
#   e2e_key KEY...                sends keys to the program's window ($E2E_WIN), once it
#                                 has the keyboard focus
#   e2e_send WIN KEY              one key to a window, never left held down in the server
#   e2e_drop                      Space to the game window, only while it has the focus
#   e2e_answer TITLE KEY          waits for a dialog with that title and presses KEY in it
#   e2e_until SECONDS COMMAND...  runs COMMAND until it succeeds (status 0) or SECONDS
#                                 have passed (status 1): a state is waited for, never
#                                 slept for. $E2E_PATIENCE is the usual deadline. A look
#                                 inside COMMAND waits no longer than the wait itself.
#   e2e_focus ID                  gives the window the keyboard focus and waits for it
#   e2e_minimised                 true while the program's window ($E2E_WIN) is iconic
#   e2e_restore                   brings the minimised window back from the window list
#                                 (as a task-bar click does); fails if it stays away
#   e2e_placed WIN                true once the window stands at its place: shown, as
#                                 much of it on the screen as its size allows, and at
#                                 the same place at two reads a moment apart
#   e2e_shot NAME                 saves a screenshot of the window as $E2E_OUT/NAME.png
#                                 ($E2E_OUT: the test's own folder of screenshots) once
#                                 it stands at its place; prints the file. Inside
#                                 e2e_until a picture that cannot be had by the end of
#                                 the wait is "not yet" (status 1); elsewhere the test
#                                 fails after $E2E_PATIENCE, saying why
#   e2e_differing A B [ARGS...]   PIXELS := how many pixels of two pictures differ
#                                 (compare -metric AE ARGS); a picture that cannot be
#                                 compared fails the test: an error is no difference
#   e2e_alive, e2e_ended          true while the program runs, true once it has ended
#   e2e_pixel FILE X Y            prints the pixel as "r,g,b"
#   e2e_art_at SHOT ART X0 Y0 SCALE "X Y"...
#                                 fails unless each pixel (X, Y) of ART shows in SHOT at
#                                 (X0 + SCALE X, Y0 + SCALE Y)
#   e2e_stack_at_top SHOT         true when the board in SHOT shows a stack from the floor
#                                 up to the rows where blocks come in, as a game of
#                                 blocks dropped where they come in leaves it at its
#                                 end (CELLS: the cells taken in each row 0 to 23,
#                                 STACK_GAPS: the rows found empty)
#   e2e_board_place               tells the window's layout from a screenshot, once the
#                                 board art shows where the layout puts it: sets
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
# How long a test waits for the program to reach a state before it fails. Generous: on
# a loaded machine starting a window, painting it or answering a key can take many
# seconds, and a state that is never reached still fails, only later.
E2E_PATIENCE=${KELVARA_E2E_PATIENCE:-60}

# e2e_fail in a command substitution ends only that subshell: it tells the test's own
# shell, which ends at once (its failure has been reported already).
trap 'exit 1' USR1

e2e_cleanup() {
  [ -n "$E2E_APP_PID" ] && kill "$E2E_APP_PID" 2>/dev/null || true
  [ -n "$E2E_WM_PID" ] && kill "$E2E_WM_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# A failure also keeps the whole screen and names the windows on it: what the program
# was showing tells why a state never came. The screen is Xvfb's own framebuffer:
# reading the root window (import, xwd) draws a window that has a colormap of its own
# (Qt gives every window one) in the root's, so a dialog inside the game window came
# out black.
e2e_fail() {
  echo "e2e: FAIL: $*" >&2
  if [ -s "$E2E_TMP/shot-failed" ]; then
    echo "e2e: the last picture could not be taken: $(cat "$E2E_TMP/shot-failed")" >&2
  fi
  if [ -n "${DISPLAY:-}" ] && [ -z "${E2E_QUIET:-}" ]; then
    convert "xwd:$E2E_TMP/fb/Xvfb_screen0" "$E2E_OUT/failed-screen.png" 2>/dev/null &&
      echo "e2e: the screen at the failure: $E2E_OUT/failed-screen.png" >&2
    echo "e2e: windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
  fi
  [ "$BASHPID" = "$$" ] || kill -USR1 "$$" 2>/dev/null || true
  exit 1
}

# The deadline is kept in E2E_UNTIL_END for the looks made inside the wait (e2e_shot):
# a picture that cannot be had yet is tried again until the wait is over, never longer.
# A wait inside another ends no later than the outer one.
e2e_until() {
  local end=$((SECONDS + $1))
  shift
  [ -n "${E2E_UNTIL_END:-}" ] && [ "$E2E_UNTIL_END" -lt "$end" ] && end=$E2E_UNTIL_END
  local E2E_UNTIL_END=$end
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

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
  # Xvfb picks a free display itself and tells us which; the display is only taken
  # once a client can reach it, else a fresh server is started.
  # -noreset: by default the server resets itself whenever its last client leaves and
  # drops every client still saying hello at that moment. The look with xdpyinfo below
  # is such a last client, and the program (or the window manager) connects right after
  # it: on a busy machine its connection came in before the server had seen xdpyinfo go,
  # and the program ended with "could not connect to display".
  local n="" try
  for try in 1 2 3; do
    # -fbdir: the screen as it shows, for the picture a failure leaves (e2e_fail).
    mkdir -p "$E2E_TMP/fb"
    Xvfb -displayfd 7 -screen 0 "${E2E_SCREEN}x24" -fbdir "$E2E_TMP/fb" -nolisten tcp -noreset 7>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    n=""
    for _ in $(seq $((E2E_PATIENCE * 20))); do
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
    # Windows mapped before it manages the screen would stay unmanaged.
    e2e_until "$E2E_PATIENCE" e2e_wm_ready || e2e_fail "$E2E_WM did not start: $(cat "$E2E_TMP/wm.log")"
  fi
  mkdir -p "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/run"
  chmod 700 "$E2E_TMP/run"
  export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data" XDG_RUNTIME_DIR="$E2E_TMP/run"
  export SDL_AUDIODRIVER=dummy
  export QT_QPA_PLATFORM=xcb
}

e2e_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

e2e_alive() { kill -0 "$E2E_APP_PID" 2>/dev/null; }
e2e_ended() { ! e2e_alive; }

# e2e_visible TITLE: prints the id of a shown window with that title, if there is one.
e2e_visible() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}

e2e_focused() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }

# One try at giving a window the focus: through the window manager when there is one.
# The --sync waits are bounded: a window that goes away meanwhile would hold them.
e2e_take_focus() {
  e2e_focused "$1" && return 0
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 10 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
  e2e_focused "$1"
}

# A key sent before the window has the keyboard focus can go to the window that had it
# (the welcome window that is just closing): keys go out only once the focus is there.
e2e_focus() {
  e2e_until "$E2E_PATIENCE" e2e_take_focus "$1" || e2e_fail "window $1 never got the keyboard focus"
}

e2e_minimised() { xprop -id "$E2E_WIN" WM_STATE 2>/dev/null | grep -q Iconic; }

# Where a window stands: "X Y W H", nothing while it is unmapped or minimised.
e2e_window_geometry() {
  xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic && return 0
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Map State:/ { m = $NF }
    END { if (m == "IsViewable") print x, y, w, h }'
}

# X Y W H: as much of the window on the screen as its size allows (a window larger
# than the screen covers it), but for a few pixels: openbox lays a window as wide as
# the screen a few pixels off its left edge. The window manager's title bar may lie
# above the screen.
e2e_on_screen() {
  local sw=${E2E_SCREEN%x*} sh=${E2E_SCREEN#*x} slack=10
  local left=$(($1 > 0 ? $1 : 0)) top=$(($2 > 0 ? $2 : 0))
  local right=$(($1 + $3 < sw ? $1 + $3 : sw)) bottom=$(($2 + $4 < sh ? $2 + $4 : sh))
  [ $((right - left + slack)) -ge $(($3 < sw ? $3 : sw)) ] &&
    [ $((bottom - top + slack)) -ge $(($4 < sh ? $4 : sh)) ]
}

# A window that has just been shown or brought back is not yet at its place: openbox
# shows a minimised window that comes back first for a while partly off the screen
# (its restore animation), and reading its picture there fails (X BadMatch). A window
# stands at its place when it is shown, on the screen as far as its size allows, and
# where it was a moment before. A place once seen so is taken at once while the window
# stays there; E2E_PLACE_WHY says what the window was doing when it was not there.
e2e_placed() {
  local win=$1 g1 g2
  [ -z "$win" ] || [ "$win" = root ] && return 0
  g1=$(e2e_window_geometry "$win")
  if [ -z "$g1" ]; then
    E2E_PLACE_WHY="window $win is not shown (unmapped or minimised)"
  elif ! e2e_on_screen $g1; then
    E2E_PLACE_WHY="window $win lies partly off the $E2E_SCREEN screen (x y w h: $g1)"
  elif [ "$(cat "$E2E_TMP/placed-$win" 2>/dev/null)" = "$g1" ]; then
    return 0
  else
    sleep 0.3
    g2=$(e2e_window_geometry "$win")
    if [ "$g1" = "$g2" ]; then
      echo "$g1" >"$E2E_TMP/placed-$win"
      return 0
    fi
    E2E_PLACE_WHY="window $win is moving (x y w h: $g1, then ${g2:-not shown})"
  fi
  rm -f "$E2E_TMP/placed-$win"
  return 1
}

# One request to the window manager to activate the window, then a short look: a busy
# openbox now and then lets an activation of a minimised window pass without acting on
# it, and the next request brings the window back.
e2e_restore_once() {
  timeout 10 xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1 || xdotool windowmap "$E2E_WIN" 2>/dev/null || true
  local i
  for i in $(seq 15); do e2e_minimised || return 0; sleep 0.2; done
  return 1
}

e2e_restore() {
  rm -f "$E2E_TMP/placed-$E2E_WIN"
  e2e_until "$E2E_PATIENCE" e2e_restore_once || e2e_fail "the window did not come back"
  e2e_until "$E2E_PATIENCE" e2e_placed "$E2E_WIN" ||
    e2e_fail "the window came back but never stood at its place: $E2E_PLACE_WHY"
}

e2e_window() {
  local title=$1 id="" end=$((SECONDS + E2E_PATIENCE))
  while :; do
    id=$(e2e_visible "$title")
    [ -n "$id" ] && break
    e2e_alive || e2e_fail "the program ended before its window '$title' showed: $(cat "$E2E_TMP/app.log")"
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no window named '$title'"
    sleep 0.1
  done
  E2E_WIN=$id
  e2e_focus "$id"
  echo "$id"
}

# The program opens on its welcome window, where Play has the focus; Return on it
# hands over to the game window, whose id this prints (and keeps in E2E_WIN).
e2e_play() {
  local welcome game="" end=$((SECONDS + E2E_PATIENCE)) pressed=-100
  welcome=$(e2e_window ' Welcome to Kelvara')
  while [ -z "$(e2e_visible Kelvara)" ]; do
    e2e_alive || e2e_fail "the program ended after Play: $(cat "$E2E_TMP/app.log")"
    [ "$SECONDS" -lt "$end" ] || e2e_fail "Return on the welcome window opened no game window"
    # Return once, and again only when a long while brought nothing: a second Return
    # that came after the hand-over would go to the game window.
    if [ $((SECONDS - pressed)) -ge 15 ] && [ -n "$(e2e_visible ' Welcome to Kelvara')" ]; then
      e2e_take_focus "$welcome" && e2e_send "$welcome" Return && pressed=$SECONDS
    fi
    sleep 0.2
  done
  # The hand-over is over once the welcome window is gone.
  e2e_until "$E2E_PATIENCE" e2e_gone ' Welcome to Kelvara' || e2e_fail "the welcome window stayed after Play"
  E2E_WIN=""
  e2e_window Kelvara
}

e2e_gone() { [ -z "$(e2e_visible "$1")" ]; }

# e2e_send WIN [--clearmodifiers] KEY: one key to a window. xdotool presses it through the
# server's test extension while the window has the focus, but sends the release straight to
# the window once the focus has gone (F7 minimising it, Return closing the welcome window):
# the server then holds the key down and repeats it into whatever gets the focus next (the
# restored game window minimised itself again). A second release through the extension
# ends such a press; the server drops it when the key is up.
e2e_send() {
  local win=$1 rc=0
  shift
  xdotool key --window "$win" "$@" >/dev/null 2>&1 || rc=$?
  xdotool keyup "${@: -1}" >/dev/null 2>&1 || true
  return "$rc"
}

e2e_key() {
  [ -n "$E2E_WIN" ] && e2e_focus "$E2E_WIN"
  for k in "$@"; do
    e2e_send "$E2E_WIN" --clearmodifiers "$k" || { xdotool key "$k"; xdotool keyup "$k"; }
    sleep 0.05
  done
}

# Space to the game window while it has the focus, for playing a game to its end: the
# Hall of Fame that opens at the end takes the focus, and must not get the key.
e2e_drop() {
  if e2e_focused "$E2E_WIN"; then
    e2e_send "$E2E_WIN" space || true
  fi
}

e2e_answer() {
  local title=$1 key=$2 id="" end=$((SECONDS + E2E_PATIENCE))
  while :; do
    id=$(e2e_visible "$title")
    [ -n "$id" ] && break
    e2e_alive || e2e_fail "the program ended before '$title' showed"
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no dialog named '$title'"
    sleep 0.1
  done
  e2e_focus "$id"
  xdotool key --clearmodifiers "$key"
}

e2e_shot() {
  local f="$E2E_OUT/$1.png" win=${E2E_WIN:-root} why end=${E2E_UNTIL_END:-$((SECONDS + E2E_PATIENCE))}
  while :; do
    rm -f "$f"
    if ! e2e_placed "$win"; then
      why=$E2E_PLACE_WHY
    elif why=$(import -window "$win" "$f" 2>&1) && [ -s "$f" ]; then
      rm -f "$E2E_TMP/shot-failed"
      echo "$f"
      return 0
    else
      why="window $win could not be read: $why"
    fi
    echo "$why" >"$E2E_TMP/shot-failed"
    if [ "$SECONDS" -ge "$end" ]; then
      [ -n "${E2E_UNTIL_END:-}" ] && return 1
      e2e_fail "no picture $1.png within $E2E_PATIENCE s"
    fi
    sleep 0.2
  done
}

e2e_differing() {
  local rc=0
  PIXELS=$(compare -metric AE "${@:3}" "$1" "$2" null: 2>&1) || rc=$?
  # compare: 0 alike, 1 different, 2 it could not compare (PIXELS is then its complaint).
  [ "$rc" -le 1 ] && [[ "$PIXELS" =~ ^[0-9]+$ ]] || e2e_fail "could not compare $1 with $2: $PIXELS"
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
  local size sw w
  sw=${E2E_SCREEN%x*}
  # A maximised window takes its size from the window manager a little after it shows
  # (without one it keeps the size it asked for).
  for _ in $(seq 100); do
    [ -n "$E2E_WM_PID" ] || break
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
  # ... and painting it: the place is only known once the board shows there.
  e2e_until "$E2E_PATIENCE" e2e_board_look ||
    e2e_fail "no board art where the $E2E_LAYOUT layout puts it (see $E2E_OUT/place.png)"
}

# One look for e2e_board_place: sets the layout from a screenshot, true when the board's
# art shows at its place (at one corner at least: blocks may cover the others).
e2e_board_look() {
  local shot size sw=${E2E_SCREEN%x*} ax ay corner
  shot=$(e2e_shot place) || return 1
  size=$(identify -format "%w %h" "$shot")
  E2E_W=${size% *} E2E_H=${size#* }
  if [ "$E2E_W" -ge 790 ] && [ "$E2E_W" -le 800 ] && [ "$E2E_H" -ge 560 ] && [ "$E2E_H" -le 612 ]; then
    # 800 x 612, or as much of it as an 800 x 600 screen leaves.
    E2E_LAYOUT=small BX=300 BY=49 BOARD_ART=kelvara/08.png
  elif [ "$E2E_W" = 1018 ] && [ "$E2E_H" = 744 ] && [ "$sw" -gt 1024 ]; then
    E2E_LAYOUT=medium-window BX=410 BY=133 BOARD_ART=kelvara/07.png
  elif [ "$sw" -le 1024 ]; then
    E2E_LAYOUT=medium-maximised BX=410 BY=133 BOARD_ART=kelvara/07.png
  else
    # Centred on the window's width: (W - 3000) / 2 twips, to the nearest pixel.
    E2E_LAYOUT=large BX=$(( (E2E_W * 15 - 3000 + 15) / 30 )) BY=233 BOARD_ART=general/23.png
  fi
  # A window larger than the screen is shot only where it is on the screen.
  ax=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left X: *//p')
  ay=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
  [ "${ax:-0}" -lt 0 ] && BX=$((BX + ax))
  [ "${ay:-0}" -lt 0 ] && BY=$((BY + ay))
  # The four corners in one run of convert each: a loaded machine starts each slowly.
  local fx='%[pixel:p{5,5}] %[pixel:p{194,5}] %[pixel:p{5,474}] %[pixel:p{194,474}]' want got i
  read -ra want < <(convert "$E2E_ART/$BOARD_ART" -format "$fx\n" info:)
  read -ra got < <(convert "$shot" -crop "200x480+$BX+$BY" +repage -format "$fx\n" info: 2>/dev/null)
  for i in 0 1 2 3; do
    [ "${got[$i]:-}" = "${want[$i]}" ] && return 0
  done
  return 1
}

# Blocks dropped where they come in (columns 3 to 6) clear no row and each rests on a
# cell of the row below it: the stack has a cell in every row from the floor up to its
# top, and the game ends only once a block's cells in rows 0 to 3 are taken. A cell
# counts when most of its pixels differ from the bare board: a bubble (at most 11 x 11
# pixels) never covers that much of a 20 x 20 cell, a block's tile does. Rows 5 and 6
# (the start item) and 10 (the game-over banner) may be covered by other things.
e2e_stack_at_top() {
  local rows
  rows=$(convert "$1" -crop "200x480+$BX+$BY" +repage \( "$E2E_ART/$BOARD_ART" -crop 200x480+0+0 +repage \) \
    -compose difference -composite -colorspace gray -threshold 10% -scale '10x24!' -depth 8 gray:- |
    od -An -v -tu1 | tr -s ' ' '\n' | grep . |
    awk '{ if ($1 >= 153) n[int((NR - 1) / 10)]++ } END { for (r = 0; r < 24; r++) printf "%d ", n[r] + 0 }')
  read -ra CELLS <<<"$rows"
  STACK_GAPS=""
  local r
  for r in 3 4 7 8 9 $(seq 11 23); do
    [ "${CELLS[$r]:-0}" -gt 0 ] || STACK_GAPS="$STACK_GAPS $r"
  done
  [ -z "$STACK_GAPS" ]
}
