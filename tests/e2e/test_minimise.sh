#!/usr/bin/env bash
# Under a window manager: F7 minimises the window and the game stands still while it is
# away; activating the window brings the game back, and it goes on (the block falls, the
# clock runs).
# e2e-screens: 800x600
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
e2e_board_place
changed_on_board() {  # SHOT: PIXELS := pixels of the board that differ from the bare board art
  convert "$1" -crop 200x480+$BX+$BY +repage "$E2E_TMP/board.png"
  e2e_differing "$E2E_TMP/board.png" "$E2E_ART/$BOARD_ART" -fuzz 3%
}
crop() {  # SHOT NAME GEOMETRY
  convert "$1" -crop "$3" +repage "$E2E_TMP/$2.png"
}
differs() { e2e_differing "$1" "$2"; [ "$PIXELS" -gt 0 ]; }

# The game starts and is minimised at once: no block can land in between.
e2e_key F2 F7
e2e_until "$E2E_PATIENCE" e2e_minimised || e2e_fail "F7 did not minimise the window"
# At the first level a block lands within 20 seconds; a game that went on while the
# window was away would have stacked two or more blocks by now.
sleep 45
e2e_restore

# One block is four 20 x 20 cells (a bubble may pass over it); nothing has settled yet:
# a settled block would add another 1600. The window may take a while to paint again
# (its pictures wait until it stands at its place again).
one_block_back() {
  first=$(e2e_shot back) || return 1
  changed_on_board "$first"
  [ "$PIXELS" -ge 1200 ] && [ "$PIXELS" -le 2700 ]
}
e2e_until "$E2E_PATIENCE" one_block_back ||
  e2e_fail "the board is not one falling block after the window came back ($PIXELS pixels changed)"
crop "$first" back-board "200x480+$BX+$BY"
# The clock row of the small layout: "Time Elapsed:" and its value.
crop "$first" back-clock "187x18+613+447"
board_and_clock_moved() {
  local later
  later=$(e2e_shot later) || { what="no picture of the window"; return 1; }
  crop "$later" later-board "200x480+$BX+$BY"
  crop "$later" later-clock "187x18+613+447"
  differs "$E2E_TMP/back-board.png" "$E2E_TMP/later-board.png" || { what="the block did not fall"; return 1; }
  differs "$E2E_TMP/back-clock.png" "$E2E_TMP/later-clock.png" || { what="the clock did not run"; return 1; }
}
e2e_until "$E2E_PATIENCE" board_and_clock_moved || e2e_fail "$what after the window came back"
e2e_alive || e2e_fail "the program ended"
echo "e2e: F7 minimised a game that stood still; activating the window brought it back"
