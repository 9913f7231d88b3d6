#!/usr/bin/env bash
# The game window's pictures are built into the program: started from a folder that
# holds nothing but the program (and its libraries), it shows its scene and its board,
# not a grey window.
. "$KELVARA_E2E_LIB"

E2E_PROGRAM_ONLY=1 e2e_start "$1"
e2e_window Kelvara >/dev/null
[ ! -e "$E2E_APP_DIR/art" ] || e2e_fail "the program folder holds an art folder"
sleep 0.5
shot=$(e2e_shot program-alone)
# The small scene at the window's top-left corner, the bare board in its place.
want=$(e2e_pixel "$E2E_ART/kelvara/02.png" 5 5)
got=$(e2e_pixel "$shot" 5 5)
[ "$got" = "$want" ] || e2e_fail "the window's corner is $got, the scene's is $want"
want=$(e2e_pixel "$E2E_ART/kelvara/08.png" 150 400)
got=$(e2e_pixel "$shot" $((300 + 150)) $((49 + 400)))
[ "$got" = "$want" ] || e2e_fail "the board shows $got where its art has $want"
e2e_alive || e2e_fail "the program ended"
echo "e2e: the program runs from a folder of its own"
