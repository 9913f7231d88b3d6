#!/usr/bin/env bash
# F2 after a game over dissolves the final board into the clean one: pictures of the
# board taken in quick succession after F2 catch one that is neither the final board
# nor the clean board, and none that is neither a mix of the two nor one of them. The
# dissolve lasts at least 300 ms; only when no picture came from it because the pictures
# around it were further apart than that is the test skipped (exit 77): the machine
# was too busy to tell.
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/board.sh"

E2E_WM=openbox e2e_start "$1"
e2e_play >/dev/null
game=$E2E_WIN
e2e_board_place

start_item_shown() {  # "Start Game!" covers its place on the board again
  convert "$1" -crop "150x25+$((BX + 25))+$((BY + 106))" +repage \
    \( "$E2E_ART/$BOARD_ART" -crop 150x25+25+106 +repage \) \
    -compose difference -composite -colorspace gray -threshold 10% -format '%[fx:mean>0.5]' info: | grep -q 1
}

# Play to the end: every block hard-dropped, until the Hall of Fame shows or the start
# item is back.
e2e_key F2
sleep 1
over=""
for i in $(seq 600); do
  e2e_alive || e2e_fail "the program ended during the game"
  e2e_drop
  sleep 0.2
  hof=$(xdotool search --onlyvisible --name '^Hall of Fame$' 2>/dev/null | head -n1 || true)
  if [ -n "$hof" ]; then
    e2e_focus "$hof"
    e2e_send "$hof" Escape || true
    e2e_until "$E2E_PATIENCE" e2e_gone 'Hall of Fame' || e2e_fail "Escape did not close the Hall of Fame"
    over=1
    break
  fi
  if [ $((i % 10)) -eq 0 ] && start_item_shown "$(e2e_shot playing)"; then over=1; break; fi
done
[ -n "$over" ] || e2e_fail "the game did not end"
# The start screen is back: the game is over and F2 will start the next one. The Hall of
# Fame may come up only now: a look at the start item's place can fall on its window
# mapped but not yet named or painted (black, unlike the board), so the start screen
# counts only while no other window of the program is up, named or not, and the game
# window has the focus; a Hall of Fame that shows meanwhile is closed.
only_game_shown() {
  [ -z "$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | grep -vx "$game" || true)" ]
}
start_screen() {
  hof=$(e2e_visible 'Hall of Fame')
  if [ -n "$hof" ]; then
    e2e_take_focus "$hof" && e2e_send "$hof" Escape || true
    return 1
  fi
  local shot
  only_game_shown && e2e_take_focus "$game" && shot=$(e2e_shot final) && start_item_shown "$shot" && only_game_shown
}
e2e_until "$E2E_PATIENCE" start_screen || e2e_fail "no 'Start Game!' after the game ended (final.png)"
# The final board: blocks dropped where they come in stack up to the top before the
# game can end.
e2e_stack_at_top "$E2E_OUT/final.png" ||
  e2e_fail "the game ended before the stack reached the top: rows$STACK_GAPS hold no block (cells a row: ${CELLS[*]}; final.png)"

# The board below the start item (which blinks) and above its bottom edge.
TOP=140 H=340
convert "$E2E_ART/$BOARD_ART" -crop "200x$H+0+$TOP" +repage -depth 8 "rgb:$E2E_TMP/clean.rgb"
mkdir -p "$E2E_TMP/frames"
cat >"$E2E_TMP/grab.py" <<'PY'
# Takes pictures of a window's rectangle straight from the X server, presses F2 after
# the first, and tells which of them show the board between the final and the clean one.
import ctypes, subprocess, sys, time

win, x, y, w, h, clean_file, out = int(sys.argv[1]), *map(int, sys.argv[2:6]), sys.argv[6], sys.argv[7]
X = ctypes.cdll.LoadLibrary("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XFree.argtypes = [ctypes.c_void_p]

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]

dpy = X.XOpenDisplay(None)
if not dpy:
    sys.exit("no display")

def grab():
    p = X.XGetImage(dpy, win, x, y, w, h, 0xFFFFFFFFFFFFFFFF, 2)  # all planes, ZPixmap
    if not p:
        sys.exit("the window could not be read")
    img = XImage.from_address(p)
    if img.bits_per_pixel != 32:
        sys.exit("unexpected %d bits a pixel" % img.bits_per_pixel)
    rows = ctypes.string_at(img.data, img.bytes_per_line * h)
    X.XFree(img.data)
    X.XFree(p)
    # B, G, R of each pixel (a little-endian 24-bit screen).
    return b"".join(rows[r * img.bytes_per_line: r * img.bytes_per_line + 4 * w] for r in range(h))

def rgb(frame, i):
    return frame[4 * i + 2], frame[4 * i + 1], frame[4 * i]

clean_rgb = open(clean_file, "rb").read()
clean = [tuple(clean_rgb[3 * i: 3 * i + 3]) for i in range(w * h)]
final = grab()
changed = [i for i in range(w * h) if rgb(final, i) != clean[i]]
if len(changed) < 5000:
    print("FAIL: the final board is almost bare (%d pixels)" % len(changed))
    sys.exit(1)
sample = changed[::3]

def shares(f, pixels):
    old = sum(rgb(f, i) == rgb(final, i) for i in pixels) / len(pixels)
    new = sum(rgb(f, i) == clean[i] for i in pixels) / len(pixels)
    return old, new

subprocess.run(["xdotool", "key", "--window", str(win), "F2"], check=False)
frames = []
start = time.monotonic()
clean_since = None
glance = sample[::20]
while time.monotonic() - start < 15:
    t0 = time.monotonic()
    f = grab()
    t1 = time.monotonic()
    # A glance at a few pixels tells when it is over; the pictures are judged after.
    old, new = shares(f, glance)
    # Waiting for the dissolve to begin, only the latest final picture is kept.
    if frames and old > 0.95 and frames[-1][3] > 0.95:
        frames.pop()
    frames.append((t0, t1, f, old))
    if clean_since is None and new > 0.95:
        clean_since = t1
    if len(frames) > 1000:
        break
    if clean_since is not None and t1 - clean_since > 0.3:
        break
    time.sleep(0.004)
frames = [(t0, t1, f, *shares(f, sample)) for t0, t1, f, _ in frames]

def save(f, name):
    with open(name, "wb") as o:
        o.write(b"P6 %d %d 255\n" % (w, h))
        o.write(bytes(b for i in range(w * h) for b in rgb(f, i)))

# Each pixel of the sample shows either the final board or the clean one, whatever the
# dissolve has reached: a picture where many show neither is something else.
wrong = [fr for fr in frames if fr[3] + fr[4] < 0.9]
if wrong:
    print("FAIL: a picture after F2 is neither the final board, nor the clean one, nor a mix"
          " (%.2f final, %.2f clean)" % (wrong[0][3], wrong[0][4]))
    save(wrong[0][2], out + "/last.ppm")
    sys.exit(1)
mid = [fr for fr in frames if fr[3] <= 0.95 and fr[4] <= 0.95]
print("%d pictures, %d during the dissolve" % (len(frames), len(mid)))
if mid:
    save(mid[len(mid) // 2][2], out + "/during.ppm")
    sys.exit(0)
if clean_since is None:
    print("FAIL: the board never became clean after F2")
    save(frames[-1][2], out + "/last.ppm")
    sys.exit(1)
# No picture between. The dissolve shows for at least 300 ms: two pictures taken less
# than that apart on each side of it would have caught it. Only pictures further apart
# say nothing.
for a, b in zip(frames, frames[1:]):
    if a[3] > 0.95 and b[4] > 0.95:
        gap = (b[1] - a[0]) * 1000
        print("the last final board and the first clean one were taken %.0f ms apart" % gap)
        if gap < 250:
            print("FAIL: the board went from the final to the clean picture at once")
            sys.exit(1)
        sys.exit(77)
print("FAIL: no picture of the final board was followed by one of the clean board")
sys.exit(1)
PY
rc=0
python3 "$E2E_TMP/grab.py" "$game" "$BX" $((BY + TOP)) 200 "$H" "$E2E_TMP/clean.rgb" "$E2E_TMP/frames" || rc=$?
case $rc in
  0)
    convert "$E2E_TMP/frames/during.ppm" "$E2E_OUT/during.png"
    echo "e2e: a picture taken during the dissolve shows the board between the final and the clean one"
    ;;
  77)
    echo "e2e: SKIP: the machine was too slow to take a picture during the dissolve"
    exit 77
    ;;
  *)
    [ -e "$E2E_TMP/frames/last.ppm" ] && convert "$E2E_TMP/frames/last.ppm" "$E2E_OUT/last.png"
    e2e_fail "no dissolve seen after F2 (see final.png)"
    ;;
esac
