#!/usr/bin/env bash
# A score table that cannot be read costs the player its limits, nothing more: the
# error box says so at start-up and again when the game window loads, and once it is
# answered the game window opens and plays. Two tables that cannot be read: a folder
# where scores1.dat should be, and a file of another user that only they may read.
. "$KELVARA_E2E_LIB"

e2e_before_start() { mkdir -p "$E2E_APP_DIR/scores/scores1.dat"; }

# The message boxes and the game window share the program's title; a box is the small
# one. `titled_window box|game` prints the id of such a shown window, if there is one.
titled_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Kelvara$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    if [ "${WIDTH:-0}" -lt 400 ]; then [ "$1" = box ]; else [ "$1" = game ]; fi && { echo "$id"; return 0; }
  done
  return 0
}
error_box() { titled_window box; }
game_window() { titled_window game; }

# Answers error boxes (OK) until the window `want` (a command printing its id) shows
# and, with no box left over it, has the keyboard focus; BOXES counts them.
answer_boxes_until() {
  local want=$1 what=$2 box win end=$((SECONDS + E2E_PATIENCE))
  while :; do
    e2e_alive || e2e_fail "the program ended before $what showed (after $BOXES error boxes): $(cat "$E2E_TMP/app.log")"
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no $what"
    box=$(error_box)
    if [ -n "$box" ]; then
      if e2e_take_focus "$box"; then
        xdotool key --clearmodifiers Return
        BOXES=$((BOXES + 1))
        e2e_until "$E2E_PATIENCE" e2e_gone_id "$box" || e2e_fail "the error box stayed after OK"
      fi
    else
      win=$($want)
      [ -n "$win" ] && e2e_take_focus "$win" && [ -z "$(error_box)" ] && return 0
    fi
    sleep 0.2
  done
}
e2e_gone_id() { ! xdotool search --onlyvisible --name '^Kelvara$' 2>/dev/null | grep -qx "$1"; }
welcome() { e2e_visible ' Welcome to Kelvara'; }

# Start-up, Play, then a game: a block shows on the board after F2.
play_through() {
  local case=$1 w
  BOXES=0
  answer_boxes_until welcome "the welcome window"
  [ "$BOXES" -ge 1 ] || e2e_fail "$case: start-up said nothing of the table it could not read"
  w=$(welcome)
  e2e_send "$w" Return
  BOXES=0
  answer_boxes_until game_window "the game window"
  [ "$BOXES" -ge 1 ] || e2e_fail "$case: the game window's load said nothing of the table"
  E2E_WIN=$(game_window)
  e2e_board_place
  # The load reads the table more than once: on a slow machine a later box can come after
  # the game window first had the focus. F2 goes out once no box is left, and again after
  # a box that comes later.
  start_game() {
    answer_boxes_until game_window "the game window"
    before=$(e2e_shot "$case-start") || return 0
    e2e_send "$E2E_WIN" --clearmodifiers F2
  }
  start_game
  moved() {
    if [ -n "$(error_box)" ]; then
      start_game
      return 1
    fi
    local shot
    shot=$(e2e_shot "$case-game") || return 1
    e2e_differing "$before" "$shot" -fuzz 3%
    [ "$PIXELS" -ge 1200 ]
  }
  e2e_until "$E2E_PATIENCE" moved || e2e_fail "$case: no game after F2 (see $E2E_OUT/$case-game.png)"
  e2e_alive || e2e_fail "$case: the program ended during the game"
  [ -d "$E2E_APP_DIR/scores/scores1.dat" ] || [ -f "$E2E_APP_DIR/scores/scores1.dat" ] ||
    e2e_fail "$case: the table is gone"
}

E2E_WM=openbox e2e_start "$1"
play_through folder
[ -d "$E2E_APP_DIR/scores/scores1.dat" ] || e2e_fail "the folder in the table's place was touched"
kill "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true

# A table of another user that only they may read. Root reads every file: the program
# then runs as an ordinary player, and the table stays root's.
rm -rf "$E2E_APP_DIR/scores"
mkdir "$E2E_APP_DIR/scores"
printf 'not yours' >"$E2E_APP_DIR/scores/scores1.dat"
run=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$E2E_TMP"
  chown -R 65534:65534 "$E2E_APP_DIR" "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/run"
  chown 0:0 "$E2E_APP_DIR/scores/scores1.dat"
  chmod 600 "$E2E_APP_DIR/scores/scores1.dat"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$E2E_TMP/data")
else
  chmod 000 "$E2E_APP_DIR/scores/scores1.dat"
fi
"${run[@]}" "$E2E_APP_DIR/kelvara" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
E2E_WIN=""
play_through theirs
[ "$(stat -c '%s %a' "$E2E_APP_DIR/scores/scores1.dat")" = "9 $([ "$(id -u)" -eq 0 ] && echo 600 || echo 0)" ] ||
  e2e_fail "the other user's table was changed: $(stat -c '%s %a %U' "$E2E_APP_DIR/scores/scores1.dat")"
echo "e2e: with a table that cannot be read, the box says so and the game window opens and plays"
