#!/usr/bin/env bash
# The desktop ends a program with SIGTERM (a logout, `kill`): with the sound library open
# in a running game, Kelvara must still end at once.
. "$KELVARA_E2E_LIB"

e2e_start "$1"
e2e_play >/dev/null
e2e_key F2
sleep 1
e2e_alive || e2e_fail "the program ended before the signal"
kill -TERM "$E2E_APP_PID"
for _ in $(seq 50); do
  e2e_alive || break
  sleep 0.1
done
e2e_alive && e2e_fail "the program still runs 5 s after SIGTERM"
wait "$E2E_APP_PID" 2>/dev/null || true
E2E_APP_PID=""
echo "e2e: SIGTERM ended the program during a game"
