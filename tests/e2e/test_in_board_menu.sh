#!/usr/bin/env bash
# The in-board menu with the real program: Escape during a game lays the six items over
# the board and the game stands still; Escape again takes them away and the block falls
# on. From the menu, Options opens the options dialog over the game and the menu is
# still there when it closes; "Quit Kelvara", confirmed, ends the program cleanly. An
# item turns black under the pointer.
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
game=$E2E_WIN
e2e_board_place
# The pointer away from the board: an item under it would show its hover look.
xdotool mousemove --window "$game" 5 5

# The items' tops on the board, each 180 x 22 at x = 10: Options, Help, High Scores,
# Resume Game, Start New Game, Quit Kelvara.
ITEM_TOPS="166 198 230 262 294 326"

bare_pixels() {  # bare_pixels SHOT W H X Y: pixels of the board rectangle that differ from the bare board
  convert "$1" -crop "$2x$3+$((BX + $4))+$((BY + $5))" +repage \
    \( "$E2E_ART/$BOARD_ART" -crop "$2x$3+$4+$5" +repage \) \
    -compose difference -composite -colorspace gray -threshold 10% -format '%[fx:int(mean*w*h+0.5)]' info:
}
# An item covers its whole rectangle; a block lying there without the menu covers at
# most four cells' width of it (80 x 22 pixels), less than half.
items_shown() {  # true when every item covers most of its rectangle on SHOT
  local top
  for top in $ITEM_TOPS; do
    [ "$(bare_pixels "$1" 180 22 10 "$top")" -ge $((180 * 22 / 2)) ] || return 1
  done
}
items_gone() {  # true when no item's rectangle is more than half covered
  local top
  for top in $ITEM_TOPS; do
    [ "$(bare_pixels "$1" 180 22 10 "$top")" -lt $((180 * 22 / 2)) ] || return 1
  done
}
menu_look() {  # menu_look NAME shown|gone: one look, true when the menu is so
  e2e_alive || e2e_fail "the program ended while waiting for the menu to be $2"
  local shot
  shot=$(e2e_shot "$1")
  if [ "$2" = shown ]; then items_shown "$shot"; else items_gone "$shot"; fi
}
wait_menu() {  # wait_menu NAME shown|gone
  e2e_until "$E2E_PATIENCE" menu_look "$1" "$2" || e2e_fail "the menu's items are not $2 (see $1.png)"
}
board_of() {  # board_of SHOT OUT: the board's 200 x 480 pixels
  convert "$1" -crop "200x480+$BX+$BY" +repage "$2"
}
same_board() {  # same_board A B: true when the two board pictures are alike
  e2e_differing "$1" "$2" -fuzz 3%
  [ "$PIXELS" = 0 ]
}
item_back() {  # item_back NAME TOP: the colour of the item's left end on a new screenshot
  e2e_pixel "$(e2e_shot "$1")" $((BX + 15)) $((BY + $2 + 11))
}
item_black() { [ "$(item_back "$1" "$2")" = 0,0,0 ]; }
item_not_black() { [ "$(item_back "$1" "$2")" != 0,0,0 ]; }
click_item() {  # click_item TOP: moves onto the item, then presses and releases on it
  xdotool mousemove --window "$game" $((BX + 100)) $((BY + $1 + 11))
  sleep 0.2
  xdotool mousemove --window "$game" $((BX + 101)) $((BY + $1 + 12))
  # Pressed only once the item has seen the pointer (it turns black).
  e2e_until "$E2E_PATIENCE" item_black "hover-$1" "$1" || e2e_fail "the item at $1 did not turn black under the pointer"
  xdotool click 1
}

e2e_key F2
e2e_until "$E2E_PATIENCE" e2e_first_block first-block || e2e_fail "no block after F2 (box $BOX)"

# Escape: the six items over the board.
e2e_key Escape
wait_menu menu-open shown

# Paused: nothing on the board moves for several rows' time.
board_of "$E2E_OUT/menu-open.png" "$E2E_TMP/paused1.png"
sleep 3
shot=$(e2e_shot menu-later)
board_of "$shot" "$E2E_TMP/paused2.png"
same_board "$E2E_TMP/paused1.png" "$E2E_TMP/paused2.png" \
  || e2e_fail "the board changed while the menu was open (menu-open.png, menu-later.png)"
items_shown "$shot" || e2e_fail "the items went away by themselves"

# The pointer over Options turns it black; leaving gives it back its own look.
xdotool mousemove --window "$game" $((BX + 100)) $((BY + 177))
sleep 0.2
xdotool mousemove --window "$game" $((BX + 101)) $((BY + 178))
e2e_until "$E2E_PATIENCE" item_black hover 166 || e2e_fail "Options did not turn black under the pointer (hover.png)"
xdotool mousemove --window "$game" 5 5
e2e_until "$E2E_PATIENCE" item_not_black left 166 || e2e_fail "Options stayed black after the pointer left (left.png)"

# Escape again: the items go and the block falls on.
e2e_key Escape
wait_menu resumed gone
e2e_board_box resumed-block
read -r w _ _ y0 <<<"$BOX"
[ "$w" -gt 0 ] || e2e_fail "no block after the menu closed"
# Lower down; a block that landed meanwhile makes room for the next one at the top.
block_moved() {
  e2e_board_box resumed-later
  read -r w _ _ y <<<"$BOX"
  [ "$y" != "$y0" ]
}
e2e_until "$E2E_PATIENCE" block_moved || e2e_fail "the block does not move after Escape closed the menu (box $BOX)"

# Options from the menu: the dialog over the game window, and the menu still open after it.
e2e_key Escape
wait_menu menu-again shown
board_of "$E2E_OUT/menu-again.png" "$E2E_TMP/before-options.png"
click_item 166
options_shown() {
  e2e_alive || e2e_fail "the program ended after Options was clicked"
  options=$(e2e_visible Options)
  [ -n "$options" ]
}
e2e_until "$E2E_PATIENCE" options_shown || e2e_fail "clicking Options opened no options dialog"
xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 || e2e_fail "the game window went away under the options"
# Kept above the game window by the window system.
owner=$(xprop -id "$options" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# *//p')
[ -n "$owner" ] && [ "$((owner))" = "$game" ] || e2e_fail "the options dialog does not belong to the game window ($owner)"
E2E_WIN=$options
e2e_focus "$options"
# Its Cancel button: 133 x 33 pixels at (236, 467) of the dialog; clicked once it is
# painted (its caption: more than the face's colour).
cancel_painted() {
  [ "$(convert "$(e2e_shot options)" -crop 133x33+236+467 +repage -unique-colors -format '%w' info:)" -ge 2 ]
}
e2e_until "$E2E_PATIENCE" cancel_painted || e2e_fail "the options dialog shows no Cancel button (options.png)"
xdotool mousemove --window "$options" 300 482
sleep 0.3
xdotool mousemove --window "$options" 302 484
sleep 0.3
xdotool click 1
e2e_until "$E2E_PATIENCE" e2e_gone Options || e2e_fail "Cancel did not close the options"
E2E_WIN=$game
xdotool mousemove --window "$game" 5 5
wait_menu after-options shown
# The pointer has left Options (its hover look would count as a change of the board).
e2e_until "$E2E_PATIENCE" item_not_black after-options-left 166 ||
  e2e_fail "Options stayed black after the pointer left (after-options-left.png)"
# Still paused, on the same board.
sleep 1
board_of "$(e2e_shot after-options-later)" "$E2E_TMP/after-options.png"
same_board "$E2E_TMP/before-options.png" "$E2E_TMP/after-options.png" \
  || e2e_fail "the board is not as it was before the options (menu-again.png, after-options-later.png)"

# "Quit Kelvara", confirmed: the program ends with status 0.
click_item 326
e2e_answer Confirm Return
e2e_until "$E2E_PATIENCE" e2e_ended
e2e_alive && e2e_fail "the program still runs after Quit Kelvara was confirmed"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "the program ended with status $rc: $(cat "$E2E_TMP/app.log")"
E2E_APP_PID=""
echo "e2e: the menu paused and resumed the game, showed the options and quit"
