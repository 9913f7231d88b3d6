# Looking at the board in end-to-end tests (source after lib.sh). The board is found
# with e2e_board_place (BX, BY, BOARD_ART) at the first look.
#
#   e2e_board_box NAME [ROWS]   BOX := "w h x y", the box around what differs from the
#                               bare board in its top ROWS rows (pixels of the board,
#                               to whole cells; w 0 when bare); saves the window as
#                               $E2E_OUT/NAME.png;
#                               SHOT_FROM, SHOT_TO: the times (ms) around the capture
#   e2e_first_block NAME        one look (e2e_board_box): true when the board holds a
#                               block and nothing wider ("Start Game!" alone is 150
#                               pixels wide), as after F2
#   e2e_fall_rows A1 A2 B1 B2   ROWS_MIN, ROWS_MAX: the timed fall's rows between two
#                               captures taken in [A1, A2] and [B1, B2] (a row every
#                               E2E_ROW_MS, default 801)
#   e2e_before_start            (defined here) switches the bubbles off: their specks
#                               would count as part of the blocks

e2e_now_ms() { date +%s%3N; }

e2e_before_start() {
  mkdir -p "$XDG_CONFIG_HOME/kelvara"
  printf '[Software]\nKelvara\\Bubbles=False\n' >"$XDG_CONFIG_HOME/kelvara/registry.ini"
}

e2e_board_box() {
  local rows=${2:-24}
  [ -n "${BOARD_ART:-}" ] || e2e_board_place
  SHOT_FROM=$(e2e_now_ms)
  # One process: a loaded machine starts each one slowly.
  BOX=$(convert "x:$E2E_WIN" -write "$E2E_OUT/$1.png" -crop "200x$((20 * rows))+$BX+$BY" +repage \
    \( "$E2E_ART/$BOARD_ART" -crop "200x$((20 * rows))+0+0" +repage \) \
    -compose difference -composite -colorspace gray -threshold 10% -format '%@' info: 2>/dev/null |
    tr 'x+' '  ')
  SHOT_TO=$(e2e_now_ms)
  # Whole cells: the dark edges of some tiles' colours differ too little from the
  # board to count, which leaves the box a pixel or two short.
  local w h x y
  read -r w h x y <<<"$BOX"
  [ -n "$w" ] && BOX="$(((w + 10) / 20 * 20)) $(((h + 10) / 20 * 20)) $(((x + 10) / 20 * 20)) $(((y + 10) / 20 * 20))"
  return 0
}

e2e_first_block() {
  local w
  e2e_board_box "$1"
  read -r w _ <<<"$BOX"
  [ "$w" -gt 0 ] && [ "$w" -le 80 ]
}

# A row every 801 ms (E2E_ROW_MS, for a test that sets its own pace); the machine may
# be slow, so the bounds come from the clock.
e2e_fall_rows() {
  local shortest=$(($3 - $2)) longest=$(($4 - $1)) ms=${E2E_ROW_MS:-801}
  [ "$shortest" -lt 0 ] && shortest=0
  ROWS_MIN=$((shortest / ms))
  ROWS_MAX=$(((longest + ms - 1) / ms))
}
