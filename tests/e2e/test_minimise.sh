#!/usr/bin/env bash
# Under a window manager: F7 minimises the window and the game stands still while it is
# away; activating the window brings the game back, and it goes on (the block falls, the
# clock runs).
# e2e-screens: 800x600
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
e2e_board_place
changed_on_board() {  # SHOT: pixels of the board that differ from the bare board art
  convert "$1" -crop 200x480+$BX+$BY +repage "$E2E_TMP/board.png"
  compare -metric AE -fuzz 3% "$E2E_TMP/board.png" "$E2E_ART/$BOARD_ART" null: 2>&1 || true
}
crop() {  # SHOT NAME GEOMETRY
  convert "$1" -crop "$3" +repage "$E2E_TMP/$2.png"
}
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != "0" ]; }
minimised() { xprop -id "$E2E_WIN" WM_STATE 2>/dev/null | grep -q Iconic; }

# The game starts and is minimised at once: no block can land in between.
e2e_key F2 F7
for _ in $(seq 100); do minimised && break; sleep 0.1; done
minimised || e2e_fail "F7 did not minimise the window"
# At the first level a block lands within 20 seconds; a game that went on while the
# window was away would have stacked two or more blocks by now.
sleep 45
xdotool windowactivate --sync "$E2E_WIN" 2>/dev/null || xdotool windowmap "$E2E_WIN"
for _ in $(seq 100); do minimised || break; sleep 0.1; done
minimised && e2e_fail "the window did not come back"

sleep 2
first=$(e2e_shot back)
n=$(changed_on_board "$first")
# One block is four 20 x 20 cells (a bubble may pass over it); nothing has settled yet:
# a settled block would add another 1600.
[ "$n" -ge 1200 ] && [ "$n" -le 2700 ] ||
  e2e_fail "the board is not one falling block after the window came back ($n pixels changed)"
crop "$first" back-board "200x480+$BX+$BY"
# The clock row of the small layout: "Time Elapsed:" and its value.
crop "$first" back-clock "187x18+613+447"
sleep 3
later=$(e2e_shot later)
crop "$later" later-board "200x480+$BX+$BY"
crop "$later" later-clock "187x18+613+447"
differs "$E2E_TMP/back-board.png" "$E2E_TMP/later-board.png" ||
  e2e_fail "the block did not fall after the window came back"
differs "$E2E_TMP/back-clock.png" "$E2E_TMP/later-clock.png" ||
  e2e_fail "the clock did not run after the window came back"
e2e_alive || e2e_fail "the program ended"
echo "e2e: F7 minimised a game that stood still; activating the window brought it back"
