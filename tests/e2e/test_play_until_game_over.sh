#!/usr/bin/env bash
# The real program on its own display: F2 starts a game, a block shows on the board,
# and hard-dropping every block ends the game by itself; "Start Game!" comes back.
. "$KELVARA_E2E_LIB"

e2e_start "$1"
e2e_window Kelvara >/dev/null

# The board's top-left corner in the window (small layout).
BX=300 BY=49
start_item_shown() {  # the background of "Start Game!", beside its text
  local shot; shot=$(e2e_shot "$1")
  [ "$(e2e_pixel "$shot" $((BX + 28)) $((BY + 118)))" = "48,96,192" ]
}
bright_pixels_on_board() {  # pixels brighter than the dark board field
  convert "$1" -crop 200x480+$BX+$BY +repage -colorspace Gray -threshold 55% \
    -format "%[fx:int(mean*w*h)]" info:
}

start_item_shown start-screen || e2e_fail "no 'Start Game!' on the start screen"

e2e_key F2
sleep 1.5
shot=$(e2e_shot first-block)
n=$(bright_pixels_on_board "$shot")
[ "$n" -ge 600 ] || e2e_fail "no block on the board after F2 ($n bright pixels)"
start_item_shown after-f2 && e2e_fail "'Start Game!' still shown during the game"

# Drop every block at once until the stack reaches the top.
for i in $(seq 600); do
  e2e_alive || e2e_fail "the program ended during the game"
  e2e_key space
  sleep 0.2
  if [ $((i % 10)) -eq 0 ] && start_item_shown playing; then
    echo "e2e: game over after $i drops"
    e2e_shot game-over >/dev/null
    exit 0
  fi
done
e2e_fail "the game did not end"
