#!/usr/bin/env bash
# F8 in the middle of a game asks "Quit Kelvara, Are You Sure?"; Cancel keeps the game,
# OK closes the window and the program ends cleanly.
# A screen on which the game window is not maximised: no window manager is needed to
# find the board.
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

e2e_start "$1"
e2e_play >/dev/null
e2e_key F2
# In the middle of a game: its first block is on the board.
e2e_until "$E2E_PATIENCE" e2e_first_block first-block || e2e_fail "no block after F2 (box $BOX)"
e2e_key F8
e2e_answer Confirm Escape
e2e_until "$E2E_PATIENCE" e2e_gone Confirm || e2e_fail "the question is still open after Cancel"
e2e_alive || e2e_fail "the program ended although the question was cancelled"
e2e_window Kelvara >/dev/null
e2e_key F8
e2e_answer Confirm Return
e2e_until "$E2E_PATIENCE" e2e_ended
e2e_alive && e2e_fail "the program still runs after F8"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "the program ended with status $rc: $(cat "$E2E_TMP/app.log")"
E2E_APP_PID=""
echo "e2e: F8 ended the program"
