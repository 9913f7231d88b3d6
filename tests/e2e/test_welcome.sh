#!/usr/bin/env bash
# The program opens on its welcome window, centred, with its picture and its buttons;
# Tab walks Play, Options, Quick Start, Top Scores, Exit, and Return on Exit ends the
# program cleanly. A second start ends by the window's close box the same way.
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
win=$(e2e_window ' Welcome to Kelvara')
E2E_WIN=$win
shot=$(e2e_shot welcome)
read -r w h < <(identify -format '%w %h\n' "$shot")
# 6315 x 4920 twips of client area.
[ "$w" -eq 421 ] && [ "$h" -eq 328 ] || e2e_fail "the welcome window is ${w}x${h}, not 421x328"
# Centred on the screen (the client area: the window manager's title bar moves it down).
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r sw sh < <(xdotool getdisplaygeometry)
[ $((X + WIDTH / 2 - sw / 2)) -le 10 ] && [ $((sw / 2 - X - WIDTH / 2)) -le 10 ] \
  && [ $((Y + HEIGHT / 2 - sh / 2)) -le 50 ] && [ $((sh / 2 - Y - HEIGHT / 2)) -le 10 ] \
  || e2e_fail "the welcome window is not centred: $X,$Y ${WIDTH}x$HEIGHT on ${sw}x$sh"
# The picture on the left is drawn (not the form's plain grey), the game window is not
# there yet.
# A slow machine may not have painted it yet: look again for a while.
picture_shown() {
  colours=$(convert "$shot" -crop 150x200+10+20 +repage -colors 16 -unique-colors -format '%w' info:)
  [ "$colours" -ge 4 ] && return 0
  shot=$(e2e_shot welcome) || true
  return 1
}
e2e_until "$E2E_PATIENCE" picture_shown || e2e_fail "the welcome picture is missing ($colours colours)"
xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 && e2e_fail "the game window opened before Play"

# Play has the focus; four Tabs reach Exit. Tabbing only moves the focus: no other
# window opens (a window the program opened would show by the time the Tabs' marks
# have moved over the buttons and the picture stands still).
before=$(e2e_shot before-tabs)
e2e_key Tab Tab Tab Tab
settled() {  # the window changed since before the Tabs, and holds still
  local a b
  a=$(e2e_shot tabbed-1) || return 1
  sleep 0.5
  b=$(e2e_shot tabbed-2) || return 1
  # A picture that cannot be compared fails the test: it shows no change.
  e2e_differing "$before" "$a"
  [ "$PIXELS" != 0 ] || return 1
  e2e_differing "$a" "$b"
  [ "$PIXELS" = 0 ]
}
e2e_until "$E2E_PATIENCE" settled || e2e_fail "the window did not answer the Tabs (tabbed-1.png, tabbed-2.png)"
e2e_alive || e2e_fail "the program ended while tabbing"
xdotool search --onlyvisible --name '^(Options|Quick Start|Hall of Fame)$' >/dev/null 2>&1 \
  && e2e_fail "tabbing opened another window"
e2e_key Return
e2e_until "$E2E_PATIENCE" e2e_ended || e2e_fail "the program still runs after Exit"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "Exit ended the program with status $rc: $(cat "$E2E_TMP/app.log")"

"$E2E_APP_DIR/kelvara" >"$E2E_TMP/app2.log" 2>&1 &
E2E_APP_PID=$!
win=$(e2e_window ' Welcome to Kelvara')
# The window manager's close: Alt+F4 on the active window.
xdotool key --clearmodifiers alt+F4
e2e_until "$E2E_PATIENCE" e2e_ended
e2e_alive && e2e_fail "the program still runs after its welcome window was closed"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "closing the welcome window ended the program with status $rc: $(cat "$E2E_TMP/app2.log")"
E2E_APP_PID=""
echo "e2e: the welcome window showed, Tab reached Exit, Exit and the close box ended the program"
