#!/usr/bin/env bash
# Every window shows the program's own icon (the window manager and the task list take
# it from the window), and the fixed-size windows offer neither minimise nor maximise:
# a minimised Hall of Fame or help would vanish and leave the window beneath it blocked.
. "$KELVARA_E2E_LIB"

# The icon sizes a window hands the desktop, one "WxH" a line.
icon_sizes() {
  xprop -id "$1" _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p'
}
has_some_icon() { [ -n "$(icon_sizes "$1")" ]; }

has_icon() {
  local sizes s
  e2e_until "$E2E_PATIENCE" has_some_icon "$2" || true
  sizes=$(icon_sizes "$2")
  # Qt hands a window its icon at up to 128 pixels.
  for s in 16x16 32x32 48x48 128x128; do
    grep -qx "$s" <<<"$sizes" || e2e_fail "$1 has no $s icon (it has: ${sizes:-none})"
  done
}

# What the window asks of any window manager (_MOTIF_WM_HINTS: flags, functions,
# decorations): neither the minimise nor the maximise box, nor their actions. (Openbox
# hides the boxes on this request but keeps the actions in its window menu, so its
# list of allowed actions cannot tell.)
motif_hints() { xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' '; }
has_hints() { [ -n "$(motif_hints "$1")" ]; }

no_boxes() {
  local hints flags functions decorations
  e2e_until "$E2E_PATIENCE" has_hints "$2" || true
  hints=$(motif_hints "$2")
  [ -n "$hints" ] || e2e_fail "$1 asks nothing of the window manager, so it gets every box"
  IFS=, read -r flags functions decorations _ <<<"$hints"
  (( flags & 2 )) || e2e_fail "$1 leaves its boxes to the window manager ($hints)"
  (( (decorations & 0x61) == 0 )) || e2e_fail "$1 asks for a minimise or maximise box ($hints)"
  if (( flags & 1 )); then
    (( (functions & 0x19) == 0 )) || e2e_fail "$1 lets the window manager minimise or maximise it ($hints)"
  fi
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
e2e_until "$E2E_PATIENCE" e2e_gone 'Hall of Fame' || e2e_fail "Escape did not close the Hall of Fame"

# Play, by the mouse (the focus is wherever closing the tables left it); a second
# click only when a long while brought nothing.
end=$((SECONDS + E2E_PATIENCE)) clicked=-100
while [ -z "$(e2e_visible Kelvara)" ]; do
  e2e_alive || e2e_fail "the program ended after Play: $(cat "$E2E_TMP/app.log")"
  [ "$SECONDS" -lt "$end" ] || e2e_fail "a click on Play opened no game window"
  if [ $((SECONDS - clicked)) -ge 15 ] && [ -n "$(e2e_visible ' Welcome to Kelvara')" ]; then
    xdotool mousemove --window "$welcome" 40 30 sleep 0.2 mousemove --window "$welcome" 45 35 click 1 \
      >/dev/null 2>&1 && clicked=$SECONDS
  fi
  sleep 0.2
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
