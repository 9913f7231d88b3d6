#!/usr/bin/env bash
# Down held while the keyboard goes to another window, and released there: the game
# never sees that release, yet the soft drop must end and the block fall at its pace.
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

e2e_start "$1"
e2e_window Kelvara >/dev/null
game=$E2E_WIN

# Another program's window, away from the game window.
xmessage -geometry +900+800 "another window" >/dev/null 2>&1 &
other=""
for _ in $(seq 100); do
  other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1 || true)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || e2e_fail "no second window"
xdotool windowfocus --sync "$game"

e2e_key F2
sleep 1.2
xdotool keydown Down
sleep 0.25
xdotool windowfocus --sync "$other"
xdotool keyup Down
sleep 0.3

# One block, falling a row every 0.8 s. A soft drop left on would have put it on the
# floor within a second, and the next blocks after it.
e2e_board_box after-release; read -r w1 h1 x1 y1 <<<"$BOX"; a1=$SHOT_FROM a2=$SHOT_TO
sleep 1.5
e2e_board_box a-while-later; read -r w2 h2 x2 y2 <<<"$BOX"
e2e_fall_rows "$a1" "$a2" "$SHOT_FROM" "$SHOT_TO"
[ "$h2" -le 80 ] && [ $((y2 + h2)) -lt 480 ] || e2e_fail "blocks reached the floor: the soft drop ran on (box ${w2}x$h2+$x2+$y2)"
rows=$(((y2 - y1) / 20))
[ "$rows" -ge "$ROWS_MIN" ] && [ "$rows" -le "$ROWS_MAX" ] ||
  e2e_fail "the block fell $rows rows, the timed fall makes $ROWS_MIN to $ROWS_MAX"

# The game goes on without the focus.
sleep 1
e2e_board_box later; read -r w3 h3 x3 y3 <<<"$BOX"
[ "$y3" -gt "$y2" ] || e2e_fail "the game stopped after the focus went"
e2e_alive || e2e_fail "the program ended"
echo "e2e: the soft drop ended with the focus"
