#!/usr/bin/env bash
# The game window's pictures are built into the program: started from a folder that
# holds nothing but the program (and its libraries), it shows its board art, not a
# grey window.
. "$KELVARA_E2E_LIB"

E2E_WM=openbox E2E_PROGRAM_ONLY=1 e2e_start "$1"
e2e_play >/dev/null
[ ! -e "$E2E_APP_DIR/art" ] || e2e_fail "the program folder holds an art folder"
# The board art in its place (the start screen's item covers its middle). A loaded
# machine may still be laying the window out: look again for a while; the last look tells.
e2e_board_place
art_shown() {
  shot=$(e2e_shot program-alone)
  e2e_art_at "$shot" "$BOARD_ART" "$BX" "$BY" 1 "5 5" "190 470" "100 300"
}
e2e_until "$E2E_PATIENCE" eval '( E2E_QUIET=1 art_shown ) 2>/dev/null' || art_shown
e2e_alive || e2e_fail "the program ended"
echo "e2e: the program runs from a folder of its own"
