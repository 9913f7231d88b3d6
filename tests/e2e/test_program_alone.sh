#!/usr/bin/env bash
# The game window's pictures are built into the program: started from a folder that
# holds nothing but the program (and its libraries), it shows its board art, not a
# grey window.
. "$KELVARA_E2E_LIB"

E2E_WM=openbox E2E_PROGRAM_ONLY=1 e2e_start "$1"
e2e_window Kelvara >/dev/null
[ ! -e "$E2E_APP_DIR/art" ] || e2e_fail "the program folder holds an art folder"
sleep 0.5
e2e_board_place
shot=$(e2e_shot program-alone)
# The board art in its place (the start screen's item covers its middle).
for p in "5 5" "190 470" "100 300"; do
  set -- $p
  want=$(e2e_pixel "$E2E_ART/$BOARD_ART" "$1" "$2")
  got=$(e2e_pixel "$shot" $((BX + $1)) $((BY + $2)))
  [ "$got" = "$want" ] || e2e_fail "board pixel ($1,$2) is $got, the art has $want ($E2E_LAYOUT layout)"
done
e2e_alive || e2e_fail "the program ended"
echo "e2e: the program runs from a folder of its own"
