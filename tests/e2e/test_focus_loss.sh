#!/usr/bin/env bash
# Down held while the keyboard goes to another window, and released there: the game
# never sees that release, yet the soft drop must end and the block fall at its pace.
# A screen on which the window is not maximised: no window manager is needed.
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

e2e_start "$1"
e2e_play >/dev/null
game=$E2E_WIN

# Another program's window, away from the game window.
xmessage -geometry +900+800 "another window" >/dev/null 2>&1 &
other_shown() {
  other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1 || true)
  [ -n "$other" ]
}
e2e_until "$E2E_PATIENCE" other_shown || e2e_fail "no second window"

e2e_key F2
# Down is held only once the game's first block is there to drop.
e2e_until "$E2E_PATIENCE" e2e_first_block first-block || e2e_fail "no block after F2 (box $BOX)"
e2e_focus "$game"
# One xdotool run: starting a process can take seconds on a loaded machine, and the
# hold should last what the test says (HOLD, in seconds).
xdotool keydown Down sleep "${HOLD:-0.25}" windowfocus --sync "$other" keyup Down
sleep 0.3

# From now on only the timed fall moves the block: a row every 0.8 s. A soft drop
# left on would drop it to the floor within a second, and the next blocks after it.
# What changes between two screenshots is the block's way down: one block wide, and
# as high as the block and the rows the timed fall can make meanwhile.
e2e_board_box focus-after-release; a1=$SHOT_FROM a2=$SHOT_TO
fell() {  # a later look: true when the board changed since the first
  e2e_board_box focus-a-while-later; b1=$SHOT_FROM b2=$SHOT_TO
  read -r w h x y < <(convert "$E2E_OUT/focus-after-release.png" "$E2E_OUT/focus-a-while-later.png" \
    -crop "200x480+$BX+$BY" +repage -compose difference -composite \
    -colorspace gray -threshold 10% -format '%@\n' info: 2>/dev/null | tr 'x+' '  ')
  # Nothing changed gives a box 0 pixels wide and high.
  [ "${h:-0}" -gt 0 ]
}
sleep 1.5
e2e_until "$E2E_PATIENCE" fell || e2e_fail "nothing moved on the board after the focus went"
e2e_fall_rows "$a1" "$a2" "$b1" "$b2"
[ "$w" -le 80 ] && [ "$h" -le $((80 + 20 * ROWS_MAX)) ] ||
  e2e_fail "more than the block's fall changed (${w}x$h+$x+$y, timed fall up to $ROWS_MAX rows): the soft drop ran on"
e2e_board_box focus-now; read -r w2 h2 x2 y2 <<<"$BOX"

# The game goes on without the focus: the board changes within a few rows' time (a
# block that has just landed and the next one can leave the box as it was for a moment).
board_changed() {
  e2e_board_box focus-later
  [ "$BOX" != "$w2 $h2 $x2 $y2" ]
}
e2e_until "$E2E_PATIENCE" board_changed || e2e_fail "the game stopped after the focus went"
e2e_alive || e2e_fail "the program ended"
echo "e2e: the soft drop ended with the focus"
