#!/usr/bin/env bash
# The first start makes the scores folder with the four built-in tables beside the
# program; a program folder players may not write to keeps them in XDG_DATA_HOME.
. "$KELVARA_E2E_LIB"
fixtures=$(dirname "$KELVARA_E2E_LIB")/../fixtures

e2e_start "$1"
e2e_play >/dev/null
for n in 1 2 3 4; do
  cmp "$E2E_APP_DIR/scores/scores$n.dat" "$fixtures/default_scores.dat" \
    || e2e_fail "scores$n.dat is not the built-in table"
done
[ ! -e "$XDG_DATA_HOME/kelvara" ] || e2e_fail "scores were also kept in the player's data folder"
echo "e2e: the first start made the four built-in tables"
