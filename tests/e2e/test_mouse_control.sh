#!/usr/bin/env bash
# Mouse control in the real program: F4 in a game keeps the pointer inside the window,
# travel over the window's background moves the block a column, the wheel moves it a
# row a notch, the left button turns it, the right one drops it, P lets the pointer go.
# A screen on which the window is not maximised, so that there is room around it to
# see the pointer held inside.
# e2e-alone
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

# A slow fall, a row every 4 seconds: a block then stays in view for many screenshots,
# which take seconds each on a loaded machine. (The program takes any number of
# milliseconds for the first level's pace.)
E2E_ROW_MS=4000
e2e_before_start() {
  mkdir -p "$XDG_CONFIG_HOME/kelvara"
  printf '[Software]\nKelvara\\Bubbles=False\nKelvara\\Difficulty=%s\n' "$E2E_ROW_MS" \
    >"$XDG_CONFIG_HOME/kelvara/registry.ini"
}
e2e_start "$1"
e2e_play >/dev/null
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"  # X Y WIDTH HEIGHT of the window
WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT

pointer_at() {  # moves the pointer to window coordinates
  xdotool mousemove "$((WX + $1))" "$((WY + $2))"
  sleep 0.3
}
pointer_at_corner() {  # true when a move far outside the window ends there
  xdotool mousemove 1270 1010
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq 1270 ] && [ "$Y" -eq 1010 ]
}

# The falling block is watched in the top ROWS rows; the settled blocks lie below them
# (the test drops a handful of blocks, each at most two rows high where it lands).
ROWS=14
FLOOR=$((20 * ROWS))
# look NAME: one screenshot. BOX: what differs from the bare board in the watched rows
# ("w h x y"); SETTLED: how many pixels differ below them; STACK: the top of what differs
# there (board pixels; 480 when nothing does); SHOT_FROM, SHOT_TO: when it was taken.
# With the falling block wholly in the watched rows, SETTLED and STACK are the settled
# blocks.
look() {
  local w h x y
  e2e_board_box "$1" $ROWS
  read -r w h x y SETTLED < <(convert "$E2E_OUT/$1.png" -crop "200x$((480 - FLOOR))+$BX+$((BY + FLOOR))" +repage \
    \( "$E2E_ART/$BOARD_ART" -crop "200x$((480 - FLOOR))+0+$FLOOR" +repage \) \
    -compose difference -composite -colorspace gray -threshold 10% \
    -format '%@ %[fx:int(mean*w*h+0.5)]\n' info: 2>/dev/null | tr 'x+' '  ')
  if [ "${w:-0}" -gt 0 ]; then STACK=$((FLOOR + y)); else STACK=480; fi
}
# True when BOX is one falling block, wholly in the watched rows.
one_block() {
  local w h x y
  read -r w h x y <<<"$BOX"
  [ "$w" -gt 0 ] && [ "$w" -le 80 ] && [ "$h" -le 80 ] && [ $((y + h)) -lt "$FLOOR" ]
}
block_in_view() { look "$1"; one_block; }
e2e_skip() { echo "e2e: SKIP: $*" >&2; exit 77; }

# A step is tried again, up to four times, only when its block may have left the
# watched rows or landed by the timed fall alone between two looks (on a loaded machine
# a screenshot can take seconds): fell_away FROM TO EXTRA says so for a block first seen
# (FIRST_BOTTOM, its lower edge) in a look taken in [FROM, TO], that commands moved
# EXTRA rows further down since.
fell_away() {
  e2e_fall_rows "$1" "$2" "$SHOT_FROM" "$SHOT_TO"
  [ $((FIRST_BOTTOM + 20 * (ROWS_MAX + $3))) -ge "$FLOOR" ]
}

# Each step starts on a fresh block: the right button drops the one falling and the
# next one comes in at the top. Returns 1 when the timed fall could have landed the
# dropped block too, so that the drop says nothing (try again).
drops=0
fresh_block() {
  drops=$((drops + 1))
  if ! e2e_until "$E2E_PATIENCE" block_in_view "before-drop-$drops"; then
    # Blocks that landed in the watched rows would be taken for the falling one.
    [ "$STACK" -gt "$FLOOR" ] || e2e_skip "the settled blocks reached the watched rows: too many tries"
    e2e_fail "no falling block to drop (box $BOX)"
  fi
  local settled0=$SETTLED stack0=$STACK a1=$SHOT_FROM a2=$SHOT_TO w h x y grown
  read -r w h x y <<<"$BOX"
  xdotool click 3
  # Dropped to the floor: the settled blocks grow by its four cells (the tiles' dark
  # edges may not stand out: 1200 to 1700 pixels), and the next block shows at the top.
  landed() { look "dropped-$drops"; [ "$SETTLED" -gt "$settled0" ] && one_block; }
  e2e_until "$E2E_PATIENCE" landed || e2e_fail "the right button did not drop the block (box $BOX)"
  # Blocks that land in the watched rows would be taken for the falling one.
  [ "$STACK" -gt "$FLOOR" ] || e2e_skip "the settled blocks reached the watched rows: too many tries"
  grown=$((SETTLED - settled0))
  e2e_fall_rows "$a1" "$a2" "$SHOT_FROM" "$SHOT_TO"
  # The timed fall alone could have landed it, or the next block as well.
  if [ $((y + h + 20 * ROWS_MAX)) -ge "$stack0" ] || [ $((20 * ROWS_MAX)) -ge $((STACK - 40)) ]; then
    return 1
  fi
  [ "$grown" -ge 1200 ] && [ "$grown" -le 1700 ] ||
    e2e_fail "the right button did not drop the block to the floor: the settled blocks grew by $grown pixels, a block is 1600"
  read -r w h x y <<<"$BOX"
  FIRST_BOTTOM=$((y + h)) FIRST_FROM=$SHOT_FROM FIRST_TO=$SHOT_TO
}

# check NAME EXTRA WHAT CONDITION...: looks until CONDITION (on BOX) holds, then
# returns 0. Returns 1 (try again) when the block left the watched rows as the timed
# fall explains. Fails with WHAT when the block is not one block below where it was,
# or when it fell two rows by the timer after the first look and CONDITION still does
# not hold: the program ran and did not do it.
check() {
  local name=$1 extra=$2 what=$3 y0="" w h x y n=0
  shift 3
  while :; do
    n=$((n + 1))
    look "$name-$n"
    if ! one_block; then
      fell_away "$FIRST_FROM" "$FIRST_TO" "$extra" && return 1
      e2e_fail "$what: the block is gone or more than one block (box $BOX, $name-$n.png)"
    fi
    read -r w h x y <<<"$BOX"
    # A turn may lift the block's top by a row: turned upright, a block lying on its
    # side can reach one row higher than it lay (UP_BY_TURN).
    [ "$y" -ge $((PREV_Y - ${UP_BY_TURN:-0})) ] || e2e_fail "$what: the block moved up ($PREV_Y -> $y, $name-$n.png)"
    "$@" && { PREV_Y=$y; return 0; }
    [ -z "$y0" ] && y0=$y
    [ "$y" -lt $((y0 + 40)) ] || e2e_fail "$what (box $BOX, $name-$n.png)"
  done
}

e2e_key F2
e2e_until "$E2E_PATIENCE" block_in_view first-block || e2e_fail "no block after F2 (box $BOX)"
e2e_key F4

# Confined: a move far outside ends at the window's edge (once F4 has been taken).
confined() {
  xdotool mousemove 1270 1010
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -ge "$WX" ] && [ "$X" -lt $((WX + WW)) ] && [ "$Y" -ge "$WY" ] && [ "$Y" -lt $((WY + WH)) ]
}
e2e_until "$E2E_PATIENCE" confined ||
  e2e_fail "the pointer left the window in mouse control: at $X,$Y, window $WX,$WY ${WW}x$WH"

# Travel over the background left of the board: 30 pixels (450 twips) is more than a
# step, one column a move.
x_is() { local w h x y; read -r w h x y <<<"$BOX"; [ "$x" -eq "$1" ]; }
ok=""
for attempt in 1 2 3 4; do
  fresh_block || continue
  pointer_at 40 400
  PREV_Y=0
  check "travel-0-$attempt" 0 "the block went astray before the travel" true || continue
  read -r w0 h0 x0 y0 <<<"$BOX"
  pointer_at 70 400
  check "travel-right-$attempt" 0 "travel to the right did not move the block a column from $x0" x_is $((x0 + 20)) || continue
  pointer_at 40 400
  check "travel-left-$attempt" 0 "travel to the left did not move the block back to $x0" x_is "$x0" || continue
  ok=yes
  break
done
[ -n "$ok" ] || e2e_skip "no block stayed long enough to steer: the machine is too slow"

# The wheel: three notches toward the player are three rows, beside the timed fall;
# three away are none.
down_rows() {  # three rows more than the timed fall since the look before the notches
  local w h x y rows
  read -r w h x y <<<"$BOX"
  e2e_fall_rows "$b0f" "$b0t" "$SHOT_FROM" "$SHOT_TO"
  rows=$(((y - ya) / 20))
  [ "$rows" -le $((3 + ROWS_MAX)) ] ||
    e2e_fail "three wheel notches: $rows rows, with at most $ROWS_MAX of timed fall"
  [ "$rows" -ge $((3 + ROWS_MIN)) ]
}
ok=""
for attempt in 1 2 3 4; do
  fresh_block || continue
  PREV_Y=0
  check "wheel-0-$attempt" 0 "the block went astray before the wheel" true || continue
  read -r w h x ya <<<"$BOX"; b0f=$SHOT_FROM b0t=$SHOT_TO
  xdotool click --repeat 3 --delay 150 5
  check "wheel-down-$attempt" 3 "three wheel notches toward the player did not move the block three rows" down_rows || continue
  read -r w h x yb <<<"$BOX"; b1f=$SHOT_FROM b1t=$SHOT_TO
  xdotool click --repeat 3 --delay 150 4
  check "wheel-up-$attempt" 3 "the block went astray after the wheel" true || continue
  e2e_fall_rows "$b1f" "$b1t" "$SHOT_FROM" "$SHOT_TO"
  read -r w h x yc <<<"$BOX"
  rows=$(((yc - yb) / 20))
  [ "$rows" -le "$ROWS_MAX" ] || e2e_fail "turning the wheel away: $rows rows, timed fall at most $ROWS_MAX"
  ok=yes
  break
done
[ -n "$ok" ] || e2e_skip "no block stayed long enough for the wheel: the machine is too slow"

# The left button turns a block that is not the square (which does not turn).
turned() { local w h x y; read -r w h x y <<<"$BOX"; [ "$w" -eq "$ha" ] && [ "$h" -eq "$wa" ]; }
ok=""
for attempt in $(seq 8); do
  fresh_block || continue
  PREV_Y=0
  check "before-turn-$attempt" 0 "the block went astray before the turn" true || continue
  read -r wa ha xa ya <<<"$BOX"
  [ "$wa" -eq 40 ] && [ "$ha" -eq 40 ] && continue
  xdotool click 1
  UP_BY_TURN=20 check "turned-$attempt" 0 "the left button did not turn the ${wa}x$ha block" turned || continue
  ok=yes
  break
done
[ -n "$ok" ] || e2e_skip "no block stayed long enough to turn (or only squares came): the machine is too slow"

# P pauses and lets the pointer go anywhere.
e2e_key p
e2e_until "$E2E_PATIENCE" pointer_at_corner || e2e_fail "the pointer is still held after P: at $X,$Y"
e2e_alive || e2e_fail "the program ended"
echo "e2e: mouse control works"
