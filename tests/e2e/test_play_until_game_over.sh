#!/usr/bin/env bash
# The real program on its own display: F2 starts a game, a block shows on the board,
# and hard-dropping every block ends the game by itself once the stack has reached the
# top; "Start Game!" comes back.
# e2e-screens: 800x600 1024x768 1280x1024 1920x1080
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null

e2e_board_place
start_item_shown() {  # the background of "Start Game!", beside its text
  local shot; shot=$(e2e_shot "$1") || return 1
  [ "$(e2e_pixel "$shot" $((BX + 28)) $((BY + 118)))" = "48,96,192" ]
}
changed_pixels_on_board() {  # pixels that differ from the bare board art
  convert "$1" -crop 200x480+$BX+$BY +repage "$E2E_TMP/board.png"
  e2e_differing "$E2E_TMP/board.png" "$E2E_ART/$BOARD_ART" -fuzz 3%
  echo "$PIXELS"
}

e2e_until "$E2E_PATIENCE" start_item_shown start-screen || e2e_fail "no 'Start Game!' on the start screen"

e2e_key F2
# One block is four 20 x 20 cells.
one_block_shown() {
  local shot; shot=$(e2e_shot first-block) || return 1
  n=$(changed_pixels_on_board "$shot")
  [ "$n" -ge 1200 ] && [ "$n" -le 1700 ]
}
e2e_until "$E2E_PATIENCE" one_block_shown || e2e_fail "no single block on the board after F2 ($n pixels changed)"
start_item_shown after-f2 && e2e_fail "'Start Game!' still shown during the game"

# The final board stays under the start screen: a game that ended before its stack
# reached the top ended early.
stack_reached_top() {
  e2e_stack_at_top "$E2E_OUT/$1.png" ||
    e2e_fail "the game ended before the stack reached the top: rows$STACK_GAPS hold no block (cells a row: ${CELLS[*]}; $1.png)"
}

# Drop every block at once until the stack reaches the top.
for i in $(seq 600); do
  e2e_alive || e2e_fail "the program ended during the game"
  e2e_drop
  sleep 0.2
  # The game's end opens the Hall of Fame over the board; Escape closes it.
  hof=$(xdotool search --onlyvisible --name '^Hall of Fame$' 2>/dev/null | head -n1 || true)
  if [ -n "$hof" ]; then
    game=$E2E_WIN
    E2E_WIN=$hof
    e2e_shot hall-of-fame >/dev/null
    e2e_key Escape
    E2E_WIN=$game
    e2e_until "$E2E_PATIENCE" e2e_gone 'Hall of Fame' || e2e_fail "Escape did not close the Hall of Fame"
    e2e_until "$E2E_PATIENCE" start_item_shown after-hall-of-fame ||
      e2e_fail "no 'Start Game!' after the Hall of Fame closed"
    stack_reached_top after-hall-of-fame
    echo "e2e: game over after $i drops, the stack at the top, the Hall of Fame showed and closed"
    exit 0
  fi
  if [ $((i % 10)) -eq 0 ] && start_item_shown playing; then
    stack_reached_top playing
    echo "e2e: game over after $i drops, the stack at the top"
    exit 0
  fi
done
e2e_fail "the game did not end"
