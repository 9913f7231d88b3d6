#!/usr/bin/env bash
# A finished game goes into the table of its difficulty under the player's stored name:
# with the Hard table cleared, the game takes place 1 and the other slots stay empty.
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

e2e_start "$1"
e2e_play >/dev/null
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

[ "$(stat -c %s "$table")" -eq 880 ] || e2e_fail "the table is not 880 bytes"
name=$(head -c 20 "$table")
[ "$name" = "E2E Player          " ] || e2e_fail "record 1 holds '$name'"
duration=$(dd if="$table" bs=1 skip=24 count=10 2>/dev/null)
[[ "$duration" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}\ \ $ ]] || e2e_fail "record 1's duration is '$duration'"
day=$(dd if="$table" bs=1 skip=34 count=10 2>/dev/null)
[ "$day" = "$(date +%d/%m/%Y)" ] || [ "$day" = "$(date -d yesterday +%d/%m/%Y)" ] \
  || e2e_fail "record 1's date is '$day'"
score=$(od -An -t d4 -j 20 -N 4 "$table" | tr -d ' ')
[ "$score" -ge 0 ] || e2e_fail "record 1's score is $score"
empty=$(python3 -c 'import sys; r = b"\0" + b" "*19 + bytes.fromhex("f1d8ffff") + (b"\0" + b" "*9)*2; sys.stdout.buffer.write(r*19)' | md5sum)
[ "$(tail -c 836 "$table" | md5sum)" = "$empty" ] || e2e_fail "the other slots are not empty"
for n in 1 2 4; do
  if [ -e "$E2E_APP_DIR/scores/scores$n.dat" ]; then
    e2e_fail "a default table was written into an existing folder"
  fi
done
echo "e2e: the game of 'E2E Player' took place 1 of the Hard table with $score points"
