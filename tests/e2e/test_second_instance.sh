#!/usr/bin/env bash
# A second copy started from the same program file shows "Kelvara is already running!"
# and ends, leaving the first one running; after the first is killed, the lock it left
# behind does not keep the next start out.
. "$KELVARA_E2E_LIB"

e2e_start "$1"
e2e_play >/dev/null
first=$E2E_APP_PID

"$E2E_APP_DIR/kelvara" >"$E2E_TMP/second.log" 2>&1 &
second=$!
box_shown() {
  box=$(e2e_visible 'Kelvara Running')
  [ -n "$box" ] && return 0
  kill -0 "$second" 2>/dev/null || e2e_fail "the second copy ended without its message: $(cat "$E2E_TMP/second.log")"
  return 1
}
e2e_until "$E2E_PATIENCE" box_shown || e2e_fail "no 'Kelvara Running' message box on screen"
E2E_WIN=$box
shot=$(e2e_shot second_instance)
# The box is a small dialog, not a game window.
read -r w h < <(identify -format '%w %h\n' "$shot")
[ "$w" -gt 100 ] && [ "$w" -lt 700 ] && [ "$h" -gt 50 ] && [ "$h" -lt 400 ] \
  || e2e_fail "the message box is ${w}x${h}"
# Only the dialog and the first game window are on screen: the second copy loaded no window.
[ "$(xdotool search --onlyvisible --name '^Kelvara$' 2>/dev/null | wc -l)" -eq 1 ] \
  || e2e_fail "the second copy opened a game window"

# Answer the box with Return. The window found a moment ago may already have been
# replaced (Qt can re-create a dialog's native window while it settles), so each try
# looks the box up again and a refused send is simply tried once more.
# Once the box has the focus, a key it then does not answer is sent again after a while.
answered() {
  kill -0 "$second" 2>/dev/null || return 0
  box=$(e2e_visible 'Kelvara Running')
  if [ -n "$box" ] && [ $((SECONDS - sent)) -ge 5 ] && e2e_take_focus "$box"; then
    e2e_send "$box" Return && sent=$SECONDS
  fi
  return 1
}
sent=-100
e2e_until "$E2E_PATIENCE" answered || true
if kill -0 "$second" 2>/dev/null; then e2e_fail "the second copy still runs after its message"; fi
wait "$second" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || e2e_fail "the second copy ended with status $rc"
e2e_alive || e2e_fail "the first copy ended too"

# Killed, the first copy leaves its lock file; the next start takes it over.
kill -9 "$first"
wait "$first" 2>/dev/null || true
ls "$XDG_RUNTIME_DIR"/kelvara-*.lock >/dev/null || e2e_fail "no lock file was left behind"
"$E2E_APP_DIR/kelvara" >"$E2E_TMP/third.log" 2>&1 &
E2E_APP_PID=$!
E2E_WIN=""
e2e_play >/dev/null
if xdotool search --onlyvisible --name '^Kelvara Running$' >/dev/null 2>&1; then
  e2e_fail "the next start was refused after the first copy was killed"
fi
echo "e2e: a second copy was refused, a killed copy's lock was taken over"
