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
for _ in $(seq 20); do
  colours=$(convert "$shot" -crop 150x200+10+20 +repage -colors 16 -unique-colors -format '%w' info:)
  [ "$colours" -ge 4 ] && break
  sleep 0.5
  shot=$(e2e_shot welcome)
done
[ "$colours" -ge 4 ] || e2e_fail "the welcome picture is missing ($colours colours)"
xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 && e2e_fail "the game window opened before Play"

# Play has the focus; four Tabs reach Exit.
e2e_key Tab Tab Tab Tab
sleep 0.3
e2e_alive || e2e_fail "the program ended while tabbing"
e2e_key Return
for _ in $(seq 50); do
  e2e_alive || break
  sleep 0.1
done
e2e_alive && e2e_fail "the program still runs after Exit"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "Exit ended the program with status $rc: $(cat "$E2E_TMP/app.log")"
xdotool search --onlyvisible --name '^(Options|Quick Start|Hall of Fame)$' >/dev/null 2>&1 \
  && e2e_fail "tabbing opened another window"

"$E2E_APP_DIR/kelvara" >"$E2E_TMP/app2.log" 2>&1 &
E2E_APP_PID=$!
win=$(e2e_window ' Welcome to Kelvara')
# The window manager's close: Alt+F4 on the active window.
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
sleep 0.3
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
  e2e_alive || break
  sleep 0.1
done
e2e_alive && e2e_fail "the program still runs after its welcome window was closed"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "closing the welcome window ended the program with status $rc"
E2E_APP_PID=""
echo "e2e: the welcome window showed, Tab reached Exit, Exit and the close box ended the program"
