#!/usr/bin/env bash
# On a desktop scaled by 2, a 2048 x 1536 screen has the room of a 1024 x 768 one: the
# window takes the 1024 x 768 scene maximised, drawn at twice the size, nothing clipped.
# e2e-screens: 2048x1536
. "$KELVARA_E2E_LIB"

export QT_SCALE_FACTOR=2
E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
scaled_shown() {
  shot=$(e2e_shot scaled)
  size=$(identify -format "%w %h" "$shot")
  W=${size% *} H=${size#* }
  [ "$W" -ge 2028 ] && [ "$H" -ge 1476 ] || e2e_fail "the window is ${W}x${H}, not maximised on the 2048 x 1536 screen"
  # The board of the maximised medium layout at (410, 133) logical pixels, each art
  # pixel two by two.
  e2e_art_at "$shot" kelvara/07.png 820 266 2 "5 5" "190 470" "100 300"
}
# The window manager maximises the window a little after it shows, and a loaded machine
# may take a while to paint it: the last look tells.
e2e_until "$E2E_PATIENCE" eval '( E2E_QUIET=1 scaled_shown ) 2>/dev/null' || scaled_shown
echo "e2e: a desktop scaled by 2 shows the 1024 x 768 scene at twice its size"
