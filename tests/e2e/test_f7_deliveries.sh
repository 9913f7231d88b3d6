#!/usr/bin/env bash
# F7 during a game, delivered two ways, then one activation from the window list: the
# window must come back at once and stay, as it went (maximised layouts maximised).
#
#   keyboard   both halves of the key through the X server, as a keyboard sends them.
#   sent       what `xdotool key --window` does, and with it on-screen keyboards and
#              automation tools: each half goes through the server while the window has
#              the focus, and straight to the window (a sent event) once it has not. F7
#              minimises the window between the two halves, so the server never sees the
#              release: it holds F7 down and repeats it into whatever window has the focus,
#              the restored game window included. The halves are sent one at a time here,
#              so that the release always comes after the window went.
# e2e-screens: 800x600 1024x768
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
e2e_board_place
game=$E2E_WIN

maximised() { xprop -id "$game" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ; }
geometry() { xdotool getwindowgeometry "$game" 2>/dev/null | sed -n 's/.*\(Position\|Geometry\): *//p' | tr '\n' ' '; }
state() { maximised && echo maximised || echo normal; }
at_place() { [ "$(geometry)" = "$went_at" ]; }

# Each look sees the window shown; a window that minimises itself again after the
# activation does so within a few of the server's key repeats.
stays_shown() {
  local i
  for i in $(seq 15); do
    e2e_minimised && return 1
    sleep 0.2
  done
}

e2e_key F2
for delivery in keyboard sent; do
  e2e_focus "$game"
  was=$(state) went_at=$(geometry)
  case $delivery in
    keyboard) xdotool key F7 ;;
    sent)
      xdotool keydown --window "$game" F7
      e2e_until "$E2E_PATIENCE" e2e_minimised || e2e_fail "$delivery F7: the window never iconified"
      # The focus has gone: this release goes to the window alone.
      xdotool keyup --window "$game" F7
      ;;
  esac
  e2e_until "$E2E_PATIENCE" e2e_minimised || e2e_fail "$delivery F7: the window never iconified"
  # Long enough for the server to repeat a key it holds down.
  sleep 2
  # A busy openbox now and then drops an activation (e2e_restore_once): the first one
  # it acts on must bring the window back to stay.
  e2e_until "$E2E_PATIENCE" e2e_restore_once ||
    e2e_fail "$delivery F7: no activation brought the window back to stay (each time it minimised itself again at once, or never came)"
  stays_shown || e2e_fail "$delivery F7: after one activation the window minimised itself again"
  # openbox shows it at another place for a moment (its restore animation).
  e2e_until "$E2E_PATIENCE" at_place || true
  [ "$(state)" = "$was" ] ||
    e2e_fail "$delivery F7: $was before F7, $(state) after F7 and one activation"
  [ "$(geometry)" = "$went_at" ] ||
    e2e_fail "$delivery F7: the window came back at $(geometry), it went at $went_at"
  e2e_alive || e2e_fail "the program ended"
  echo "e2e: $delivery F7 on $E2E_SCREEN ($E2E_LAYOUT, $was): one activation brought the window back"
done
