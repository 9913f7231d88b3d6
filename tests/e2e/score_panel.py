"""Reads the number on the game window's SCORE panel from a picture of the panel.

    score_panel.py PANEL PANEL_ART DIGIT0 ... DIGIT9     (raw 8-bit RGB files)

Prints the number, or "no panel" when the picture is not the panel (its upper part,
which no digit covers, differs from the panel's art), or nothing when no number shows.
Each of the m digits of a number (14 x 22 pixels) stands at x = 52 + 7 m - 14 k
(k = 0 for the units), y = 50 of the 128 x 94 panel, copied there whole.
"""
import sys

W, H, DW, DH, TOP = 128, 94, 14, 22, 50
panel, art, *digits = (open(f, "rb").read() for f in sys.argv[1:])
if len(panel) != W * H * 3 or panel[:W * 3 * 45] != art[:W * 3 * 45]:
    print("no panel")
    sys.exit()


def cell(x):
    return b"".join(panel[((TOP + r) * W + x) * 3:((TOP + r) * W + x + DW) * 3] for r in range(DH))


for m in range(6, 0, -1):
    cells = [cell(52 + 7 * m - 14 * k) for k in range(m)]
    if all(c in digits for c in cells):
        shown = [digits.index(c) for c in cells]
        if m == 1 or shown[-1] != 0:
            print(sum(d * 10 ** k for k, d in enumerate(shown)))
            break
