#!/usr/bin/env bash
# F8 in the middle of a game asks "Quit Kelvara, Are You Sure?"; Cancel keeps the game,
# OK closes the window and the program ends cleanly.
. "$KELVARA_E2E_LIB"

e2e_start "$1"
e2e_play >/dev/null
e2e_key F2
sleep 1.5
e2e_alive || e2e_fail "the program ended before F8"
e2e_key F8
e2e_answer Confirm Escape
sleep 0.5
e2e_alive || e2e_fail "the program ended although the question was cancelled"
xdotool search --onlyvisible --name '^Confirm$' >/dev/null 2>&1 && e2e_fail "the question is still open after Cancel"
e2e_window Kelvara >/dev/null
e2e_key F8
e2e_answer Confirm Return
for _ in $(seq 50); do
  e2e_alive || break
  sleep 0.1
done
e2e_alive && e2e_fail "the program still runs after F8"
wait "$E2E_APP_PID" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "the program ended with status $rc: $(cat "$E2E_TMP/app.log")"
E2E_APP_PID=""
echo "e2e: F8 ended the program"
