#!/usr/bin/env bash
# F7 during a game, then the window brought back from the window list: on every screen
# the window is back exactly as it went, maximised layouts included (f7_restore.sh).
# e2e-screens: 800x600 1024x768 1280x1024
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/f7_restore.sh"

case "$E2E_SCREEN" in
  800x600) layout=small ;;
  1024x768) layout=medium-maximised ;;
  *) layout=large ;;
esac
f7_restore_test "$layout" "$1"
