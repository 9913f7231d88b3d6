#!/usr/bin/env bash
# A finished game goes into the table of its difficulty under the player's stored name
# and with the score its window showed at the end: with the Hard table cleared, the game
# takes place 1 and the other slots stay empty.
# The player's locale is C.UTF-8, whose own short date ("17 Dec 2026") is longer than
# the record's date field: the date is still stored whole.
. "$KELVARA_E2E_LIB"
export LC_ALL=C.UTF-8

e2e_before_start() {
  mkdir -p "$XDG_CONFIG_HOME/kelvara" "$E2E_APP_DIR/scores"
  printf '[Software]\nKelvara\\PlayerName=E2E Player\nKelvara\\Difficulty=700\n' \
    >"$XDG_CONFIG_HOME/kelvara/registry.ini"
  # Twenty cleared records: a NUL and blanks in each text, the empty score F1 D8 FF FF.
  python3 -c 'import sys; r = b"\0" + b" "*19 + bytes.fromhex("f1d8ffff") + (b"\0" + b" "*9)*2; sys.stdout.buffer.write(r*20)' \
    >"$E2E_APP_DIR/scores/scores3.dat"
}

# The SCORE panel of the large layout (this screen's) and the digits it shows.
SX=825 SY=218
convert "$E2E_ART/general/19.png" -depth 8 "rgb:$E2E_TMP/panel-art.rgb"
for d in 0 1 2 3 4 5 6 7 8 9; do
  convert "$E2E_ART/general/$(printf %02d $((d + 5))).png" -depth 8 "rgb:$E2E_TMP/digit-$d.rgb"
done
score_shown() {  # SHOT: SHOWN := the number on the SCORE panel (score_panel.py)
  convert "$1" -crop "128x94+$SX+$SY" +repage -depth 8 "rgb:$E2E_TMP/panel.rgb"
  SHOWN=$(python3 "$(dirname "$KELVARA_E2E_LIB")/score_panel.py" "$E2E_TMP/panel.rgb" "$E2E_TMP/panel-art.rgb" \
    "$E2E_TMP"/digit-{0,1,2,3,4,5,6,7,8,9}.rgb)
  [[ "$SHOWN" =~ ^[0-9]+$ ]]
}

e2e_start "$1"
e2e_play >/dev/null
e2e_board_place
[ "$E2E_LAYOUT" = large ] || e2e_fail "layout $E2E_LAYOUT on $E2E_SCREEN, expected large (whose SCORE panel is read)"
table="$E2E_APP_DIR/scores/scores3.dat"
before=$(md5sum <"$table")

e2e_key F2
sleep 1
for i in $(seq 600); do
  e2e_alive || e2e_fail "the program ended during the game"
  e2e_drop
  sleep 0.2
  if [ $((i % 10)) -eq 0 ] && [ "$(md5sum <"$table")" != "$before" ]; then break; fi
done
[ "$(md5sum <"$table")" != "$before" ] || e2e_fail "the game never reached its table"

# The Hall of Fame shows the result over the game window; closed, it leaves the final
# board and score in view.
hof=$(e2e_window 'Hall of Fame')
e2e_send "$hof" Escape || true
e2e_until "$E2E_PATIENCE" e2e_gone 'Hall of Fame' || e2e_fail "Escape did not close the Hall of Fame"
final_score_shown() {
  local shot
  shot=$(e2e_shot final) || return 1
  score_shown "$shot"
}
e2e_until "$E2E_PATIENCE" final_score_shown || e2e_fail "no score on the SCORE panel after the game ('$SHOWN'; final.png)"
e2e_stack_at_top "$E2E_OUT/final.png" ||
  e2e_fail "the game ended before the stack reached the top: rows$STACK_GAPS hold no block (cells a row: ${CELLS[*]}; final.png)"

[ "$(stat -c %s "$table")" -eq 880 ] || e2e_fail "the table is not 880 bytes"
name=$(head -c 20 "$table")
[ "$name" = "E2E Player          " ] || e2e_fail "record 1 holds '$name'"
duration=$(dd if="$table" bs=1 skip=24 count=10 2>/dev/null)
[[ "$duration" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}\ \ $ ]] || e2e_fail "record 1's duration is '$duration'"
day=$(dd if="$table" bs=1 skip=34 count=10 2>/dev/null)
[ "$day" = "$(date +%d/%m/%Y)" ] || [ "$day" = "$(date -d yesterday +%d/%m/%Y)" ] \
  || e2e_fail "record 1's date is '$day'"
score=$(od -An -t d4 -j 20 -N 4 "$table" | tr -d ' ')
[ "$score" = "$SHOWN" ] || e2e_fail "record 1's score is $score, the game window showed $SHOWN"
empty=$(python3 -c 'import sys; r = b"\0" + b" "*19 + bytes.fromhex("f1d8ffff") + (b"\0" + b" "*9)*2; sys.stdout.buffer.write(r*19)' | md5sum)
[ "$(tail -c 836 "$table" | md5sum)" = "$empty" ] || e2e_fail "the other slots are not empty"
for n in 1 2 4; do
  if [ -e "$E2E_APP_DIR/scores/scores$n.dat" ]; then
    e2e_fail "a default table was written into an existing folder"
  fi
done
echo "e2e: the game of 'E2E Player' took place 1 of the Hard table with $score points"
