#!/usr/bin/env bash
# Every window shows the program's own icon (the window manager and the task list take
# it from the window), and the fixed-size windows offer neither minimise nor maximise:
# a minimised Hall of Fame or help would vanish and leave the window beneath it blocked.
. "$KELVARA_E2E_LIB"

# Waits for the window to carry its icon and checks the sizes it hands the desktop.
has_icon() {
  local sizes="" s
  for _ in $(seq 100); do
    sizes=$(xprop -id "$2" _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p')
    [ -n "$sizes" ] && break
    sleep 0.1
  done
  for s in 16x16 32x32 48x48 128x128; do
    grep -qx "$s" <<<"$sizes" || e2e_fail "$1 has no $s icon (it has: ${sizes:-none})"
  done
}

# What the window asks of any window manager (_MOTIF_WM_HINTS: flags, functions,
# decorations): neither the minimise nor the maximise box, nor their actions. (Openbox
# hides the boxes on this request but keeps the actions in its window menu, so its
# list of allowed actions cannot tell.)
no_boxes() {
  local hints="" flags functions decorations
  for _ in $(seq 100); do
    hints=$(xprop -id "$2" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$hints" ] && break
    sleep 0.1
  done
  [ -n "$hints" ] || e2e_fail "$1 asks nothing of the window manager, so it gets every box"
  IFS=, read -r flags functions decorations _ <<<"$hints"
  (( flags & 2 )) || e2e_fail "$1 leaves its boxes to the window manager ($hints)"
  (( (decorations & 0x61) == 0 )) || e2e_fail "$1 asks for a minimise or maximise box ($hints)"
  if (( flags & 1 )); then
    (( (functions & 0x19) == 0 )) || e2e_fail "$1 lets the window manager minimise or maximise it ($hints)"
  fi
}

gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  e2e_fail "'$1' did not close"
}

e2e_start "$1"
welcome=$(e2e_window ' Welcome to Kelvara')
has_icon "the welcome window" "$welcome"
no_boxes "the welcome window" "$welcome"

# Top Scores is the fourth button in the tab order, from Play.
E2E_WIN=$welcome
e2e_key Tab Tab Tab Return
hof=$(e2e_window 'Hall of Fame')
has_icon "the Hall of Fame" "$hof"
no_boxes "the Hall of Fame" "$hof"
E2E_WIN=$hof
e2e_key Escape
gone 'Hall of Fame'

# Play, by the mouse (the focus is wherever closing the tables left it).
for _ in $(seq 60); do
  xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 && break
  if xdotool search --onlyvisible --name '^ Welcome to Kelvara$' >/dev/null 2>&1; then
    xdotool windowactivate --sync "$welcome" >/dev/null 2>&1 || true
    xdotool mousemove --window "$welcome" 40 30 sleep 0.2 mousemove --window "$welcome" 45 35 click 1 >/dev/null 2>&1 || true
  fi
  e2e_alive || e2e_fail "the program ended after Play: $(cat "$E2E_TMP/app.log")"
  sleep 0.5
done
game=$(e2e_window Kelvara)
has_icon "the game window" "$game"

# F1: the help, over the game window.
E2E_WIN=$game
e2e_key F1
help=$(e2e_window 'Quick Start')
has_icon "the help window" "$help"
no_boxes "the help window" "$help"
echo "e2e: the welcome, Hall of Fame, game and help windows show the program's icon; the fixed windows have no minimise or maximise"
