#!/usr/bin/env bash
# From the welcome window as a player goes: Options, the Blocks tab, the green swatch,
# OK — the settings file holds the colour; Quick Start, Print — the help goes to a PDF
# file through the print dialog (this machine has no printer); Play, F2 — the block on
# the board is green.
# A screen on which the game window opens in a window, not maximised: no window
# manager is needed to find the board.
KELVARA_E2E_SCREEN=1400x1050
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"   # e2e_before_start: no bubbles on the board

export HOME="$E2E_TMP/home"   # where the print dialog proposes its PDF file
mkdir -p "$HOME"
e2e_start "$1"
e2e_window ' Welcome to Kelvara' >/dev/null

# Waits for a window named $1 to show; prints its id.
wait_window() {
  local id=""
  for _ in $(seq $((E2E_PATIENCE * 10))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    e2e_alive || e2e_fail "the program ended while waiting for '$1': $(cat "$E2E_TMP/app.log")"
    sleep 0.1
  done
  [ -n "$id" ] || e2e_fail "no window named '$1'"
  echo "$id"
}
# Sends keys to the window named $1 (looked up afresh: a settling window may be replaced).
keys_to() {
  local name=$1 id; shift
  id=$(wait_window "$name")
  e2e_focus "$id"
  for k in "$@"; do e2e_send "$id" "$k"; sleep 0.1; done
}
click_in() {  # click_in NAME X Y: a left click at X, Y of the window's client area
  local id
  id=$(wait_window "$1")
  xdotool mousemove --window "$id" "$2" "$3" sleep 0.2 click 1
}
gone() {  # gone NAME: waits until no window has that name
  for _ in $(seq $((E2E_PATIENCE * 10))); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  e2e_fail "the window '$1' stayed open"
}

# Options: Tab from Play reaches Options; Alt+B shows the Blocks tab.
keys_to ' Welcome to Kelvara' Tab Return
keys_to Options alt+b
# The green swatch: the centre colour of the green tile, found on the dialog once the
# tab has been painted.
green=$(convert "$E2E_ART/tiles.png" -format '%[hex:p{30,10}]' info:)
at=""
for _ in $(seq $((E2E_PATIENCE * 2))); do
  sleep 0.5
  E2E_WIN=$(wait_window Options)
  shot=$(e2e_shot options-blocks)
  at=$(convert "$shot" txt:- | grep -m1 -i "#$green" | cut -d: -f1 || true)
  [ -n "$at" ] && break
done
[ -n "$at" ] || e2e_fail "no green swatch on the Blocks tab"
# The click has been taken once "Mixed" (the option chosen until now, its round mark
# at 37, 68 of the dialog) is no longer chosen.
mixed_mark() { convert "$1" -crop 14x14+37+68 +repage "$2"; }
mixed_mark "$shot" "$E2E_TMP/mixed-before.png"
click_in Options "${at%,*}" "${at#*,}"
mixed_let_go() {
  local now
  now=$(e2e_shot options-green) || return 1
  mixed_mark "$now" "$E2E_TMP/mixed-now.png"
  e2e_differing "$E2E_TMP/mixed-before.png" "$E2E_TMP/mixed-now.png"
  [ "$PIXELS" -gt 0 ]
}
e2e_until "$E2E_PATIENCE" mixed_let_go || e2e_fail "the click on the green swatch did not choose it (options-green.png)"
# OK: 2000 x 495 twips at (75, 7000) of the dialog.
click_in Options 71 483
gone Options
grep -q '^Kelvara\\BlockColor=1$' "$XDG_CONFIG_HOME/kelvara/registry.ini" \
  || e2e_fail "the settings file does not hold the green colour: $(cat "$XDG_CONFIG_HOME/kelvara/registry.ini")"
grep -q '^Kelvara\\RandColor=False$' "$XDG_CONFIG_HOME/kelvara/registry.ini" \
  || e2e_fail "the settings file does not hold RandColor=False"

# Quick Start: Play, Options, Quick Start in the tab order; in the help Close has the
# focus and Tab reaches Print. Return in the print dialog prints to its proposed file.
keys_to ' Welcome to Kelvara' Tab Return
wait_window 'Quick Start' >/dev/null
keys_to 'Quick Start' Tab Return
keys_to Print Return
pdf=""
for _ in $(seq $((E2E_PATIENCE * 10))); do
  pdf=$(find "$HOME" -name '*.pdf' -size +1k 2>/dev/null | head -n1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
[ -n "$pdf" ] || e2e_fail "printing the help wrote no PDF file"
# The file shows up before it has been written whole.
pdf_holds_help() { pdftotext -q "$pdf" - 2>/dev/null | grep -q 'Quick Start'; }
e2e_until "$E2E_PATIENCE" pdf_holds_help || e2e_fail "the PDF does not hold the help"
# Close: 1700 x 550 twips at (8920, 5440).
click_in 'Quick Start' 651 381
gone 'Quick Start'

# Play (1390 x 465 twips at (180, 300)), then a game: the blocks are green.
# A click that comes while the help's modal wait is still ending is held off as any
# input to a blocked window: click again until the game window shows.
for _ in $(seq $((E2E_PATIENCE / 2))); do
  xdotool search --onlyvisible --name '^Kelvara$' >/dev/null 2>&1 && break
  if xdotool search --onlyvisible --name '^ Welcome to Kelvara$' >/dev/null 2>&1; then
    click_in ' Welcome to Kelvara' 58 35
  fi
  sleep 2
done
e2e_window Kelvara >/dev/null
e2e_board_place
e2e_key F2
# Blocks are the bright pixels of the dark board; in green most of them are green.
green_share() {  # prints "bright green" pixel counts of the board in a screenshot
  convert "$1" -crop "200x480+$BX+$BY" +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { r = $3; g = $4; b = $5; m = r; if (g > m) m = g; if (b > m) m = b;
      if (m > 120) { bright++; if (g > r + 50 && g > b + 50) green++ } }
      END { print bright + 0, green + 0 }'
}
found=""
for _ in $(seq $((E2E_PATIENCE * 2))); do
  sleep 0.5
  shot=$(e2e_shot game)
  read -r bright greens < <(green_share "$shot")
  if [ "$greens" -ge 1200 ] && [ $((greens * 4)) -ge $((bright * 3)) ]; then found=1; break; fi
done
[ -n "$found" ] || e2e_fail "no green block on the board ($greens green of $bright bright pixels)"
e2e_alive || e2e_fail "the program ended"
echo "e2e: options stored the colour, the help printed to $(basename "$pdf"), the game played in green"
