#!/usr/bin/env bash
# Each screen gets its layout (with MaxWindow on, as a first start has it): 800 x 600
# the small window, 1024 x 768 the 1024 x 768 scene maximised, 1280 x 1024 the large
# scene maximised, 1920 x 1080 the 1024 x 768 scene in a window. Checked on the
# screenshot: the window's size, the board art at its place and the scene around it.
# e2e-screens: 800x600 1024x768 1280x1024 1920x1080
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
e2e_board_place
sw=${E2E_SCREEN%x*} sh=${E2E_SCREEN#*x}
case "$E2E_SCREEN" in
  800x600) want=small ;;
  1024x768) want=medium-maximised ;;
  1280x1024) want=large ;;
  *) want=medium-window ;;
esac
[ "$E2E_LAYOUT" = "$want" ] || e2e_fail "layout $E2E_LAYOUT on a $E2E_SCREEN screen, expected $want"
case "$want" in
  small|medium-window) ;;
  *) # Maximised: the window fills the screen but for the window manager's frame.
     [ "$E2E_W" -ge $((sw - 20)) ] && [ "$E2E_H" -ge $((sh - 60)) ] ||
       e2e_fail "a maximised layout in a ${E2E_W}x${E2E_H} window on $E2E_SCREEN" ;;
esac
# The scene around the panels: the small or the 1024 x 768 one at the window's corner
# (the large scene is stretched to the window).
case "$E2E_LAYOUT" in
  small) scene=kelvara/02.png dx=$((BX - 300)) dy=$((BY - 49)) ;;
  medium-*) scene=kelvara/01.png dx=$((BX - 410)) dy=$((BY - 133)) ;;
  *) scene="" ;;
esac
scene_shown() {  # the board art where the layout puts it (the start screen's item covers its middle), and the scene
  shot=$(e2e_shot "layout")
  e2e_art_at "$shot" "$BOARD_ART" "$BX" "$BY" 1 "5 5" "190 470" "100 300"
  [ -z "$scene" ] || e2e_art_at "$shot" "$scene" "$dx" "$dy" 1 "20 560" "780 20"
}
# A loaded machine may paint the window a part at a time: the last look tells.
e2e_until "$E2E_PATIENCE" eval '( E2E_QUIET=1 scene_shown ) 2>/dev/null' || scene_shown
echo "e2e: $E2E_SCREEN shows the $E2E_LAYOUT layout"
