#!/usr/bin/env python3
"""Finds a Targa export's picture in a screenshot of a terminal and checks every pixel of it.

  picture_on_screen.py SCREENSHOT.rgb WIDTH HEIGHT EXPORT.tga TOLERANCE [--absent] [--no-diagonal]
                       [--at LEFT,TOP,SCALE]

The screen shows the picture through the grey palette (index v as the 6-bit level v / 4, widened
to 8 bits), with the progress diagonal of W in index 255 over it, at a whole scale; the export
holds the indices themselves. Every grey level must show as one colour of its own, within
TOLERANCE of its 8-bit value (sixel gives colours in percent), so that no two levels share a
register and none is dithered. With --absent, succeeds when the picture is nowhere on screen; with
--no-diagonal, the picture is the one that D draws, without the diagonal of W; with --at, it is
looked for only there (where an earlier check found it). It prints where it found the picture as
"picture at LEFT,TOP,SCALE".
Exit status 0 when the check holds, 1 otherwise.
"""
import sys


def shown_levels(export, diagonal):
    data = open(export, "rb").read()
    width = data[12] | data[13] << 8
    height = data[14] | data[15] << 8
    pixels = data[18:]
    levels = bytearray(width * height)
    for i in range(width * height):
        levels[i] = pixels[i * 3] >> 2
    for y in range(min(height // 2, width) if diagonal else 0):  # W's diagonal: row y, columns y to y + 2.
        for x in range(y, min(y + 3, width)):
            levels[y * width + x] = 63
    return width, height, levels


def eight_bit(level):
    return (level << 2) | (level >> 4)


def main():
    screenshot, screen_width, screen_height, export, tolerance = sys.argv[1:6]
    absent = "--absent" in sys.argv
    screen_width, screen_height, tolerance = int(screen_width), int(screen_height), int(tolerance)
    screen = open(screenshot, "rb").read()
    diagonal = "--no-diagonal" not in sys.argv
    width, height, levels = shown_levels(export, diagonal)

    def grey(x, y):
        at = (y * screen_width + x) * 3
        red, green, blue = screen[at], screen[at + 1], screen[at + 2]
        return red if red == green == blue else -1

    # A few pixels spread over the picture, and the diagonal's edges, find where it is; the whole
    # picture is checked there.
    probes = [((i * 7919) % width, (i * 104729) % height) for i in range(400)]
    if diagonal:
        probes += [(x, y) for y in range(0, min(height // 2, width - 4), 5) for x in (y, y + 2, y + 3)]

    def fits(left, top, scale):
        for x, y in probes:
            value = grey(left + x * scale, top + y * scale)
            if value < 0 or abs(value - eight_bit(levels[y * width + x])) > tolerance:
                return False
        return True

    found = None
    at = sys.argv[sys.argv.index("--at") + 1] if "--at" in sys.argv else None
    if at:
        left, top, scale = (int(part) for part in at.split(","))
        found = (left, top, scale) if fits(left, top, scale) else None
    for scale in () if at else (1, 2, 3):
        for top in range(0, screen_height - height * scale + 1):
            for left in range(0, screen_width - width * scale + 1):
                if fits(left, top, scale):
                    found = (left, top, scale)
                    break
            if found:
                break
        if found:
            break
    if absent:
        print("picture still on screen at %s" % (found,) if found else "picture gone")
        return 1 if found else 0
    if not found:
        print("the picture is not on the screen")
        return 1
    left, top, scale = found
    shown = {}
    for y in range(height * scale):
        for x in range(width * scale):
            level = levels[(y // scale) * width + x // scale]
            shown.setdefault(level, set()).add(grey(left + x, top + y))
    faults = []
    for level, values in sorted(shown.items()):
        if len(values) != 1:
            faults.append("level %d shows as %s" % (level, sorted(values)[:5]))
        elif abs(next(iter(values)) - eight_bit(level)) > tolerance:
            faults.append("level %d (%d) shows as %d" % (level, eight_bit(level), next(iter(values))))
    distinct = {next(iter(values)) for values in shown.values() if len(values) == 1}
    if len(distinct) != len(shown):
        faults.append("%d grey levels show as only %d colours" % (len(shown), len(distinct)))
    print("picture at %d,%d,%d: %d grey levels" % (left, top, scale, len(shown)))
    for fault in faults[:10]:
        print(fault)
    return 1 if faults else 0


sys.exit(main())
