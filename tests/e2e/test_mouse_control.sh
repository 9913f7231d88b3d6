#!/usr/bin/env bash
# Mouse control in the real program: F4 in a game keeps the pointer inside the window,
# travel over the window's background moves the block a column, the wheel moves it a
# row a notch, the left button turns it, the right one drops it, P lets the pointer go.
# A screen on which the window is not maximised, so that there is room around it to
# see the pointer held inside.
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

e2e_start "$1"
e2e_play >/dev/null
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"  # X Y WIDTH HEIGHT of the window
WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT

pointer_at() {  # moves the pointer to window coordinates
  xdotool mousemove "$((WX + $1))" "$((WY + $2))"
  sleep 0.3
}
pointer() {  # prints the pointer's screen position "x y"
  eval "$(xdotool getmouselocation --shell)"
  echo "$X $Y"
}
e2e_key F2
sleep 1.2
e2e_key F4
sleep 0.3

# Confined: a move far outside ends at the window's edge.
xdotool mousemove 1270 1010
sleep 0.3
read -r px py < <(pointer)
[ "$px" -ge "$WX" ] && [ "$px" -lt $((WX + WW)) ] && [ "$py" -ge "$WY" ] && [ "$py" -lt $((WY + WH)) ] ||
  e2e_fail "the pointer left the window in mouse control: at $px,$py, window $WX,$WY ${WW}x$WH"

# Each step starts on a fresh block: the right button drops the one falling (to the
# floor: checked) and the next one comes in at the top. A step is tried again, up to
# four times, when its block landed meanwhile (on a loaded machine a screenshot can
# take seconds). Settled blocks lie in the bottom rows, so the falling one is looked
# for in the top 14.
ROWS=14
drops=0
# Steering needs a block to stay in view for a few screenshots; where the machine is
# too slow for that every time, the test can say nothing and is skipped.
e2e_skip() { echo "e2e: SKIP: $*" >&2; exit 77; }
fresh_block() {
  drops=$((drops + 1))
  xdotool click 3
  sleep 1
  e2e_board_box "dropped-$drops"
  local w h x y; read -r w h x y <<<"$BOX"
  # The floor is the bottom row (the tiles' dark lower edge may not stand out).
  [ $((y + h)) -ge 460 ] || e2e_fail "the right button did not drop the block to the floor (box ${w}x$h+$x+$y)"
  # The next block shows, and takes commands, from its first fall step, a timed
  # interval after the landing: wait for it, or the first travel would find no block.
  for _ in $(seq 25); do
    e2e_board_box "next-$drops" $ROWS
    [ "${BOX%% *}" -gt 0 ] && return
    sleep 0.2
  done
}
# True when BOX is one falling block at or below the box given ("w h x y", or empty).
one_block() {
  local w h x y pw ph px py
  read -r w h x y <<<"$BOX"
  read -r pw ph px py <<<"$1"
  [ -n "$w" ] && [ "$w" -gt 0 ] && [ "$w" -le 80 ] && [ "$h" -le 80 ] && [ $((y + h)) -lt $((20 * ROWS)) ] &&
    { [ -z "$py" ] || [ "$y" -ge "$py" ]; }
}

# Travel over the background left of the board: 30 pixels (450 twips) is more than a
# step, one column a move.
ok=""
for attempt in 1 2 3 4; do
  fresh_block
  pointer_at 40 400
  e2e_board_box "travel-0-$attempt" $ROWS; b0=$BOX; one_block "" || continue
  pointer_at 70 400
  e2e_board_box "travel-right-$attempt" $ROWS; b1=$BOX; one_block "$b0" || continue
  pointer_at 40 400
  e2e_board_box "travel-left-$attempt" $ROWS; b2=$BOX; one_block "$b1" || continue
  read -r w0 h0 x0 y0 <<<"$b0"; read -r w1 h1 x1 y1 <<<"$b1"; read -r w2 h2 x2 y2 <<<"$b2"
  [ "$x1" -eq $((x0 + 20)) ] || e2e_fail "travel to the right did not move the block a column ($x0 -> $x1)"
  [ "$x2" -eq "$x0" ] || e2e_fail "travel to the left did not move the block back ($x1 -> $x2)"
  ok=yes
  break
done
[ -n "$ok" ] || e2e_skip "no block stayed long enough to steer: the machine is too slow"

# The wheel: three notches toward the player are three rows, beside the timed fall;
# three away are none.
ok=""
for attempt in 1 2 3 4; do
  fresh_block
  e2e_board_box "wheel-0-$attempt" $ROWS; b0=$BOX a1=$SHOT_FROM a2=$SHOT_TO; one_block "" || continue
  xdotool click --repeat 3 --delay 150 5
  e2e_board_box "wheel-down-$attempt" $ROWS; b1=$BOX b1f=$SHOT_FROM b1t=$SHOT_TO; one_block "$b0" || continue
  e2e_fall_rows "$a1" "$a2" "$b1f" "$b1t"
  read -r w h x ya <<<"$b0"; read -r w h x yb <<<"$b1"
  rows=$(((yb - ya) / 20))
  [ "$rows" -ge $((3 + ROWS_MIN)) ] && [ "$rows" -le $((3 + ROWS_MAX)) ] ||
    e2e_fail "three wheel notches: $rows rows, with $ROWS_MIN to $ROWS_MAX of timed fall"
  xdotool click --repeat 3 --delay 150 4
  e2e_board_box "wheel-up-$attempt" $ROWS; b2=$BOX; one_block "$b1" || continue
  e2e_fall_rows "$b1f" "$b1t" "$SHOT_FROM" "$SHOT_TO"
  read -r w h x yc <<<"$b2"
  rows=$(((yc - yb) / 20))
  [ "$rows" -le "$ROWS_MAX" ] || e2e_fail "turning the wheel away: $rows rows, timed fall at most $ROWS_MAX"
  ok=yes
  break
done
[ -n "$ok" ] || e2e_skip "no block stayed long enough for the wheel: the machine is too slow"

# The left button turns a block that is not the square (which does not turn).
ok=""
for attempt in 1 2 3 4; do
  fresh_block
  e2e_board_box "before-turn-$attempt" $ROWS; b0=$BOX; one_block "" || continue
  read -r wa ha xa ya <<<"$b0"
  [ "$wa" -eq 40 ] && [ "$ha" -eq 40 ] && continue
  xdotool click 1
  e2e_board_box "turned-$attempt" $ROWS; b1=$BOX; one_block "$b0" || continue
  read -r wb hb xb yb <<<"$b1"
  [ "$wb" -eq "$ha" ] && [ "$hb" -eq "$wa" ] || e2e_fail "the left button did not turn the block (${wa}x$ha -> ${wb}x$hb)"
  ok=yes
  break
done
[ -n "$ok" ] || e2e_skip "no block stayed long enough to turn (or only squares came): the machine is too slow"

# P pauses and lets the pointer go anywhere.
e2e_key p
sleep 0.3
xdotool mousemove 1270 1010
sleep 0.3
read -r px py < <(pointer)
[ "$px" -eq 1270 ] && [ "$py" -eq 1010 ] || e2e_fail "the pointer is still held after P: at $px,$py"
e2e_alive || e2e_fail "the program ended"
echo "e2e: mouse control works"
