#!/usr/bin/env bash
# The desktop ends a program with SIGTERM (a logout, `kill`): with the sound library open
# in a running game, Kelvara must still end at once.
# A screen on which the game window is not maximised: no window manager is needed to
# find the board.
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

e2e_start "$1"
e2e_play >/dev/null
e2e_key F2
# A running game: its first block is on the board.
e2e_until "$E2E_PATIENCE" e2e_first_block first-block || e2e_fail "no block after F2 (box $BOX)"
e2e_alive || e2e_fail "the program ended before the signal"
kill -TERM "$E2E_APP_PID"
# A program that does not end is still there however long one waits; a loaded machine
# may take seconds to run its ending.
e2e_until "$E2E_PATIENCE" e2e_ended || e2e_fail "the program still runs $E2E_PATIENCE s after SIGTERM"
wait "$E2E_APP_PID" 2>/dev/null || true
E2E_APP_PID=""
echo "e2e: SIGTERM ended the program during a game"
