#!/usr/bin/env bash
# Where no window manager runs, nothing maximises the window: a maximised layout shows
# at its normal size, which must hold the whole scene (the 1024 x 768 scene's window,
# the large scene over the whole screen), not a sliver of it.
# e2e-screens: 1024x768 1280x1024
. "$KELVARA_E2E_LIB"

e2e_start "$1"
e2e_play >/dev/null
e2e_board_place
case "$E2E_SCREEN" in
  1024x768) want=medium-maximised ;;
  *) want=large ;;
esac
[ "$E2E_LAYOUT" = "$want" ] || e2e_fail "layout $E2E_LAYOUT in a ${E2E_W}x${E2E_H} window on $E2E_SCREEN, expected $want"
[ "$E2E_W" -ge 1000 ] && [ "$E2E_H" -ge 700 ] || e2e_fail "a ${E2E_W}x${E2E_H} window on $E2E_SCREEN"
shot=$(e2e_shot layout)
# The board art where the layout puts it (the start screen's item covers its middle).
e2e_art_at "$shot" "$BOARD_ART" "$BX" "$BY" 1 "5 5" "190 470" "100 300"
if [ "$E2E_LAYOUT" = medium-maximised ]; then
  # The scene around the panels, at the window's corner.
  e2e_art_at "$shot" kelvara/01.png 0 0 1 "20 560" "780 20" "1000 700"
fi
echo "e2e: without a window manager $E2E_SCREEN shows the $E2E_LAYOUT layout in a ${E2E_W}x${E2E_H} window"
