#!/usr/bin/env bash
# Under openbox: the welcome window, Options, Quick Start and the Hall of Fame offer no
# maximise (a fixed size), and each window opened over the welcome window is its dialog
# (its owner named, the dialog type, modal): minimised, it takes its owner along, one
# activation of the owner brings both back, and it still closes by its close box.
#
# openbox offers a minimise to every normal window and dialog whatever hints they set
# (it lets no Motif hint take a box away): that box cannot be checked away here.
. "$KELVARA_E2E_LIB"

E2E_WM=openbox e2e_start "$1"
welcome=$(e2e_window ' Welcome to Kelvara')

no_maximise() {  # NAME ID
  local actions
  actions=$(xprop -id "$2" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
  [[ "$actions" == *_NET_WM_ACTION_CLOSE* ]] || e2e_fail "$1: no allowed actions to read ($actions)"
  [[ "$actions" != *MAXIMIZE* ]] || e2e_fail "$1 offers to maximise: $actions"
}
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
both_iconic() { iconic "$dialog" && iconic "$welcome"; }
both_shown() { ! iconic "$dialog" && ! iconic "$welcome"; }

no_maximise welcome "$welcome"

# Play has the focus; each window's button keeps it after the window closed, and the
# next Tab reaches the next button.
for want in Options 'Quick Start' 'Hall of Fame'; do
  e2e_focus "$welcome"
  xdotool key Tab Return
  dialog="" name=""
  opened() {
    local t
    for t in Options 'Quick Start' 'Hall of Fame'; do
      dialog=$(e2e_visible "$t")
      [ -n "$dialog" ] && name=$t && return 0
    done
    return 1
  }
  e2e_until "$E2E_PATIENCE" opened || e2e_fail "no $want after Tab and Return"
  [ "$name" = "$want" ] || e2e_fail "$name opened, not $want"
  no_maximise "$name" "$dialog"
  owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$owner" ] && [ $((owner)) -eq "$welcome" ] ||
    e2e_fail "$name names no owner (WM_TRANSIENT_FOR '$owner', the welcome window is $welcome)"
  xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
    e2e_fail "$name is no dialog: $(xprop -id "$dialog" _NET_WM_WINDOW_TYPE)"
  xprop -id "$dialog" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || e2e_fail "$name is not modal"
  read -r minw minh < <(xprop -id "$dialog" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\)/\1 \2/p')
  read -r maxw maxh < <(xprop -id "$dialog" WM_NORMAL_HINTS | sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\)/\1 \2/p')
  [ -n "${minw:-}" ] && [ "$minw $minh" = "${maxw:-} ${maxh:-}" ] || e2e_fail "$name has no fixed size"

  # The minimise openbox still offers takes the owner along; the owner brings both back.
  went_at=$(xdotool getwindowgeometry "$dialog")
  xdotool windowminimize "$dialog"
  e2e_until "$E2E_PATIENCE" both_iconic ||
    e2e_fail "$name minimised without its owner (welcome window iconic: $(iconic "$welcome" && echo yes || echo no))"
  E2E_WIN=$welcome e2e_restore
  e2e_until "$E2E_PATIENCE" both_shown || e2e_fail "one activation of the welcome window did not bring $name back"
  at_place() { [ "$(xdotool getwindowgeometry "$dialog")" = "$went_at" ]; }
  e2e_until "$E2E_PATIENCE" at_place || e2e_fail "$name came back as $(xdotool getwindowgeometry "$dialog"), not $went_at"
  # Above its owner: the window manager stacks it over the welcome window.
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  above=no
  for id in $stack; do
    [ $((id)) -eq "$welcome" ] && above=no
    [ $((id)) -eq "$dialog" ] && above=yes
  done
  [ "$above" = yes ] || e2e_fail "$name is not above the welcome window ($stack)"

  wmctrl -i -c "$dialog"
  e2e_until "$E2E_PATIENCE" e2e_gone "$name" || e2e_fail "$name did not close by its close box"
  e2e_alive || e2e_fail "the program ended with $name"
  echo "e2e: $name: no maximise, a dialog of the welcome window, minimised and back with it, closed"
done
