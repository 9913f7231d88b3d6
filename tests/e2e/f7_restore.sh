# F7 and the window's return, looked at on the screen (source after lib.sh; a
# test sets E2E_MAX_WINDOW to False for the windowed layouts).
#
# A game with blocks landed is minimised with F7 and brought back as a player would, from
# the window list (xdotool windowactivate). The window must come back exactly as it went:
# the same size, place and state, the board with its landed blocks and the block in
# play, the NEXT, SCORE, LEVEL and LINES panels and the scene around them, pixel for
# pixel; only the info panel (the clock) may differ. The game is paused for this: a
# running game goes on for as long as a loaded machine takes to deliver F7 and to show
# the window again, and its block may meanwhile have fallen onto the others. Resumed, the
# game must go on. A maximised layout is then un-maximised by the window manager: the
# window must still show the whole scene with the board and its blocks in place.

# No bubbles on the board (their specks would count as blocks), and the layout's setting.
e2e_before_start() {
  mkdir -p "$XDG_CONFIG_HOME/kelvara"
  printf '[Software]\nKelvara\\Bubbles=False\nKelvara\\MaxWindow=%s\n' "${E2E_MAX_WINDOW:-True}" \
    >"$XDG_CONFIG_HOME/kelvara/registry.ini"
}

f7_maximised() { xprop -id "$E2E_WIN" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ; }
f7_geometry() { xdotool getwindowgeometry "$E2E_WIN" 2>/dev/null | sed -n 's/.*\(Position\|Geometry\): *//p' | tr '\n' ' '; }

# Waits until the window's place and size hold still for a moment.
f7_settle() {
  local g1 g2=""
  for _ in $(seq 60); do
    g1=$(f7_geometry)
    sleep 0.5
    g2=$(f7_geometry)
    [ -n "$g1" ] && [ "$g1" = "$g2" ] && return 0
  done
  e2e_fail "the window's geometry did not settle"
}

# SHOT OUT: the shot with the info panel (the clock) blacked out.
f7_mask() {
  local info
  case "$E2E_LAYOUT" in
    small) info="$((BX + 300)),$((BY + 391)) 10000,10000" ;;
    *) info="$((BX + 420)),0 10000,$((BY + 27))" ;;
  esac
  convert "$1" -fill black -draw "rectangle $info" "$2"
}

# Pixels of the board's lower 8 rows that differ from the bare board art.
f7_landed() {
  convert "$1" -crop "200x160+$BX+$((BY + 320))" +repage "$E2E_TMP/low.png"
  convert "$E2E_ART/$BOARD_ART" -crop 200x160+0+320 +repage "$E2E_TMP/low-art.png"
  e2e_differing "$E2E_TMP/low.png" "$E2E_TMP/low-art.png" -fuzz 3%
  echo "$PIXELS"
}

# PIXELS := how many pixels of two pictures differ (a picture that cannot be compared
# fails the test: it is no difference).
f7_diff() { e2e_differing "$1" "$2" -fuzz 1%; }

f7_restore_test() {
  local want_layout=$1
  E2E_WM=openbox e2e_start "$2"
  e2e_play >/dev/null
  e2e_board_place
  [ "$E2E_LAYOUT" = "$want_layout" ] || e2e_fail "layout $E2E_LAYOUT on $E2E_SCREEN, expected $want_layout"
  local was_maximised=no
  f7_maximised && was_maximised=yes

  # A game with a few blocks hard-dropped onto the floor.
  e2e_key F2
  local landed=0
  for _ in $(seq 20); do
    sleep 1.5
    e2e_key space
    sleep 1.5
    landed=$(f7_landed "$(e2e_shot landing)")
    [ "$landed" -ge 3000 ] && break
  done
  [ "$landed" -ge 3000 ] || e2e_fail "no blocks landed on the board ($landed pixels)"
  # Paused at once, before more blocks pile up; F7 goes out once the pause shows and the
  # last points have rolled in (two shots a moment apart agree).
  e2e_key p
  local geometry before after n
  f7_still() {
    before=$(e2e_shot before) || return 1
    f7_mask "$before" "$E2E_TMP/still-1.png"
    sleep 0.7
    before=$(e2e_shot before) || return 1
    f7_mask "$before" "$E2E_TMP/still-2.png"
    f7_diff "$E2E_TMP/still-1.png" "$E2E_TMP/still-2.png"
    [ "$PIXELS" = 0 ] && return 0
    # What moved, for the failure's evidence.
    compare "$E2E_TMP/still-1.png" "$E2E_TMP/still-2.png" "$E2E_OUT/not-still.png" 2>/dev/null || true
    return 1
  }
  e2e_until "$E2E_PATIENCE" f7_still >/dev/null || e2e_fail "the paused game did not hold still"
  geometry=$(f7_geometry)
  e2e_key F7
  e2e_until "$E2E_PATIENCE" e2e_minimised || e2e_fail "F7 did not minimise the window"
  sleep 2
  # Back, the window is looked at once it stands at its place (e2e_restore, e2e_shot).
  e2e_restore
  f7_settle
  after=$(e2e_shot after)

  [ "$(f7_geometry)" = "$geometry" ] ||
    e2e_fail "the window came back at $(f7_geometry), it went at $geometry"
  local is_maximised=no
  f7_maximised && is_maximised=yes
  [ "$is_maximised" = "$was_maximised" ] ||
    e2e_fail "maximised before F7: $was_maximised, after the restore: $is_maximised"
  f7_mask "$before" "$E2E_TMP/before.png"
  f7_mask "$after" "$E2E_TMP/after.png"
  f7_diff "$E2E_TMP/before.png" "$E2E_TMP/after.png"
  n=$PIXELS
  [ "$n" = "0" ] || {
    compare "$E2E_TMP/before.png" "$E2E_TMP/after.png" "$E2E_OUT/difference.png" 2>/dev/null || true
    e2e_fail "the window came back different ($n pixels; see $E2E_OUT/difference.png)"
  }

  # Resumed, the game goes on: once the pause's caption has gone, the board changes again
  # (the block falls).
  e2e_key p
  convert "$after" -crop "200x320+$BX+$BY" +repage "$E2E_TMP/top-then.png"
  f7_board_changed() {
    local shot
    shot=$(e2e_shot going-on) || return 1
    convert "$shot" -crop "200x320+$BX+$BY" +repage "$E2E_TMP/top-now.png"
    f7_diff "$E2E_TMP/top-now.png" "$E2E_TMP/top-then.png"
    [ "$PIXELS" != 0 ] || return 1
    cp "$E2E_TMP/top-now.png" "$E2E_TMP/top-then.png"
  }
  e2e_until "$E2E_PATIENCE" f7_board_changed || e2e_fail "P did not resume the game after the restore"
  e2e_until "$E2E_PATIENCE" f7_board_changed || e2e_fail "the game did not go on after the restore"

  if [ "$was_maximised" = yes ]; then
    # Un-maximised by the window manager: a usable window, the whole scene in it.
    # Paused again first: left running through a slow un-maximise, the game could end and
    # its Hall of Fame would cover the board.
    e2e_key p
    local landed_before
    landed_before=$(f7_landed "$after")
    wmctrl -i -r "$E2E_WIN" -b remove,maximized_vert,maximized_horz
    f7_unmaximised() { ! f7_maximised; }
    e2e_until "$E2E_PATIENCE" f7_unmaximised || e2e_fail "the window manager could not un-maximise the window"
    f7_settle
    local shot w h sw=${E2E_SCREEN%x*}
    # The board where the layout puts it for the new size. The window takes its size
    # before the program has laid the scene out again and painted it: on a busy machine
    # a first shot still showed the board where the maximised window had it.
    f7_board_in_place() {
      shot=$(e2e_shot unmaximised) || return 1
      read -r w h <<<"$(identify -format '%w %h' "$shot")"
      case "$E2E_LAYOUT" in
        large) BX=$(( (w * 15 - 3000 + 15) / 30 )) ;;
      esac
      [ "$(e2e_pixel "$shot" $((BX + 5)) $((BY + 5)))" = "$(e2e_pixel "$E2E_ART/$BOARD_ART" 5 5)" ] &&
        [ "$(e2e_pixel "$shot" $((BX + 190)) $((BY + 5)))" = "$(e2e_pixel "$E2E_ART/$BOARD_ART" 190 5)" ]
    }
    e2e_until "$E2E_PATIENCE" f7_board_in_place || true
    [ -s "${shot:-}" ] || e2e_fail "no picture of the un-maximised window"
    [ "$w" -ge 1000 ] && [ "$h" -ge 700 ] || e2e_fail "un-maximised to a ${w}x${h} window"
    # Fails naming the pixel when the board never showed there.
    e2e_art_at "$shot" "$BOARD_ART" "$BX" "$BY" 1 "5 5" "190 5"
    n=$(f7_landed "$shot")
    [ "$n" -ge 3000 ] || e2e_fail "the landed blocks are gone after un-maximising ($n pixels, $landed_before before)"
  fi
  e2e_alive || e2e_fail "the program ended"
  echo "e2e: on $E2E_SCREEN ($E2E_LAYOUT) F7 and the restore gave the window back as it was"
}
