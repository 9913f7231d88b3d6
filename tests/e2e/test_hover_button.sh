#!/usr/bin/env bash
# The hover button end to end: the test host creates the welcome window's Play button by
# class id from its property set, with the library found beside the program; the real
# pointer and keyboard drive it under Xvfb and the screen and its events are checked.
. "$KELVARA_E2E_LIB"

host="$(dirname "$1")/glimmerkey_host"
[ -x "$host" ] || e2e_fail "no test host beside the program: $host"
e2e_start "$host" buttons/frmWelcome.cmdPlay.txt
win=$(e2e_window "Glimmerkey host")
log="$E2E_TMP/app.log"

host_ready() { grep -q '^ready' "$log"; }
e2e_until "$E2E_PATIENCE" host_ready || true
grep -q '^ready {BD7770FE-C1AE-4E56-B94E-F0051BD24C9D}' "$log" || e2e_fail "the host made no button: $(cat "$log")"

# The button is 93 x 31 pixels at (10, 10) of the window.
count() { grep -c "^$1" "$log" || true; }
logged() { [ "$(count "$1")" -ge "$2" ]; }
wait_for() {  # wait_for EVENT N: until the log holds N lines of EVENT
  e2e_until "$E2E_PATIENCE" logged "$1" "$2" || e2e_fail "expected $2 x $1, log: $(cat "$log")"
}
pixel_at() {  # pixel_at NAME X Y: the pixel at button coordinates
  local f
  f=$(e2e_shot "$1")
  e2e_pixel "$f" $((10 + $2)) $((10 + $3))
}
pixel_is() { got=$(pixel_at "$1" "$2" "$3"); [ "$got" = "$4" ]; }
expect_pixel() {  # expect_pixel NAME X Y RGB WHAT: waits for the screen to show it
  local got=""
  e2e_until "$E2E_PATIENCE" pixel_is "$1" "$2" "$3" "$4" || e2e_fail "$5 (pixel $2,$3 of the button is $got, not $4)"
}

xdotool mousemove --window "$win" 200 120
expect_pixel hover-normal 60 3 240,240,240 "the normal look is not the button face"

# Hover look: the tooltip background while the pointer is over the button.
xdotool mousemove --window "$win" 40 25
wait_for MouseMove 1
expect_pixel hover-over 60 3 255,255,225 "no hover look"

# Leaving: one MouseLeave, and the normal look again.
xdotool mousemove --window "$win" 250 130
wait_for MouseLeave 1
xdotool mousemove --window "$win" 260 140
xdotool mousemove --window "$win" 270 100
sleep 0.3
expect_pixel hover-left 60 3 240,240,240 "the hover look stayed after leaving"
[ "$(count MouseLeave)" -eq 1 ] || e2e_fail "MouseLeave raised $(count MouseLeave) times"

# Pressed: sunken edges (the shadow colour at the top-left corner), then Click on release.
xdotool mousemove --window "$win" 40 25
wait_for MouseMove 2
xdotool mousedown 1
wait_for MouseDown 1
expect_pixel hover-pressed 0 0 160,160,160 "no sunken edge while pressed"
[ "$(count Click)" -eq 0 ] || e2e_fail "Click before the release"
xdotool mouseup 1
wait_for Click 1
expect_pixel hover-released 0 0 227,227,227 "no raised edge after the release"

# Space on the focused button clicks it once on release.
e2e_key space
wait_for Click 2
sleep 0.3
[ "$(count Click)" -eq 2 ] || e2e_fail "Space gave $(count Click) clicks in all"
echo "e2e: hover, leave, press and click work"
