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
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Kelvara Running$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  kill -0 "$second" 2>/dev/null || e2e_fail "the second copy ended without its message: $(cat "$E2E_TMP/second.log")"
  sleep 0.1
done
[ -n "$box" ] || e2e_fail "no 'Kelvara Running' message box on screen"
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
for _ in $(seq 50); do
  kill -0 "$second" 2>/dev/null || break
  box=$(xdotool search --onlyvisible --name '^Kelvara Running$' 2>/dev/null | head -n1 || true)
  if [ -n "$box" ]; then
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
    xdotool key --window "$box" Return >/dev/null 2>&1 || true
  fi
  sleep 0.2
done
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
