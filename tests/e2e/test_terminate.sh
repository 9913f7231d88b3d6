#!/usr/bin/env bash
# The desktop ends a program with SIGTERM (a log-out, a shut-down, `kill`). Kelvara ends
# as F8 and OK end it, without asking anything: the games played and the playing time
# are stored, and the single-instance lock is given back. Once during a game (with the
# sound library open), once with the Hall of Fame open after a finished game.
# A screen on which the game window is not maximised: no window manager is needed to
# find the board.
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

e2e_before_start() {
  mkdir -p "$XDG_CONFIG_HOME/kelvara"
  # No bubbles (their specks would count as part of the block), and totals from before.
  printf '[Software]\nKelvara\\Bubbles=False\nKelvara\\TotalPlayingTime=01:00:00\nKelvara\\NumberOfGamesPlayed=4\n' \
    >"$XDG_CONFIG_HOME/kelvara/registry.ini"
}
stored() {  # stored NAME: the value in the settings file (without the file's quotes)
  sed -n "s/^Kelvara\\\\$1=//p" "$XDG_CONFIG_HOME/kelvara/registry.ini" | sed 's/^"\(.*\)"$/\1/'
}
seconds() {  # seconds H:MM:SS
  local h m s
  IFS=: read -r h m s <<<"$1"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}
# The single-instance lock: its file in the runtime folder, held by the running copy.
lock_file() {
  local locks=("$XDG_RUNTIME_DIR"/kelvara-*.lock)
  [ "${#locks[@]}" -eq 1 ] && [ -e "${locks[0]}" ] ||
    e2e_fail "not one single-instance lock file in $XDG_RUNTIME_DIR: ${locks[*]}"
  echo "${locks[0]}"
}
terminate() {  # terminate WHEN: SIGTERM, then the program must end cleanly by itself
  local lock
  lock=$(lock_file)
  ! flock -n "$lock" true || e2e_fail "the running program does not hold its single-instance lock ($lock)"
  kill -TERM "$E2E_APP_PID"
  # A program that does not end is still there however long one waits; a loaded machine
  # may take seconds to run its ending.
  e2e_until "$E2E_PATIENCE" e2e_ended || e2e_fail "the program still runs $E2E_PATIENCE s after SIGTERM $1"
  wait "$E2E_APP_PID" && rc=0 || rc=$?
  E2E_APP_PID=""
  [ "$rc" -eq 0 ] || e2e_fail "SIGTERM $1 ended the program with status $rc instead of its own end"
  # The lock file stays (a copy holds a lock on it while it runs); nobody may hold it now.
  [ "$(lock_file)" = "$lock" ] || e2e_fail "the single-instance lock file changed during the run"
  flock -n "$lock" true || e2e_fail "the single-instance lock is still held after SIGTERM $1"
}

e2e_start "$1"
e2e_play >/dev/null
e2e_key F2
# A running game: its first block is on the board.
e2e_until "$E2E_PATIENCE" e2e_first_block first-block || e2e_fail "no block after F2 (box $BOX)"
e2e_alive || e2e_fail "the program ended before the signal"
terminate "during a game"
# Written again, in the program's own forms ("4" becomes " 4"): stored, not lost.
total=$(stored TotalPlayingTime)
[[ "$total" =~ ^1:00:[0-9][0-9]$ ]] || e2e_fail "the playing time was not stored: '$total'"
[ "$(stored NumberOfGamesPlayed)" = " 4" ] || e2e_fail "the games played were not stored: '$(stored NumberOfGamesPlayed)'"
echo "e2e: SIGTERM ended the program during a game, with the totals stored"

# Again, and this time a game played to its end: SIGTERM while the Hall of Fame shows.
"$E2E_APP_DIR/$(basename "$1")" >"$E2E_TMP/app2.log" 2>&1 &
E2E_APP_PID=$!
E2E_WIN=""
e2e_play >/dev/null
e2e_key F2
e2e_until "$E2E_PATIENCE" e2e_first_block second-game || e2e_fail "no block after F2 (box $BOX)"
hof=""
for _ in $(seq 600); do
  e2e_alive || e2e_fail "the program ended during the game"
  e2e_drop
  sleep 0.2
  hof=$(e2e_visible 'Hall of Fame')
  [ -n "$hof" ] && break
done
[ -n "$hof" ] || e2e_fail "the game did not end"
terminate "with the Hall of Fame open"
[ "$(stored NumberOfGamesPlayed)" = " 5" ] || e2e_fail "the finished game was not counted: '$(stored NumberOfGamesPlayed)'"
after=$(stored TotalPlayingTime)
[ "$(seconds "$after")" -gt "$(seconds "$total")" ] || e2e_fail "the game's time was not added: $total, then $after"
echo "e2e: SIGTERM with the Hall of Fame open stored the finished game ($total, then $after)"
