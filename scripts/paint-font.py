#!/usr/bin/env python3
"""Makes the stand-in for the device's system font that the Wine prefixes paint the item in.

The item's layout assumes the device's system font: an average character width of about 0.435
of the font's height (the estimates of the font-size table) and digits no wider than that, so
that a day number of two digits, plus the six pixels of cell spacing, leaves room for the
background shape of the next day. Liberation Sans Narrow Bold comes closest of the fonts at hand
but reports an average width of 0.392 and has digits of 0.456: at 7 and 8 points and 192 dots per
inch its cells come out a pixel narrower than the estimate while its numbers are wider, and the
next day's brush stroke covers their last column. This copy differs in two things only: its
average character width is the device's, and its digits are narrowed to that width. It is
renamed, as the font's licence asks of a changed copy.

usage: paint-font.py SOURCE.ttf TARGET.ttf
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram

FAMILY = "Moonleaf Paint"
# The device font's average character width, per unit of the font's height.
AVERAGE_WIDTH = 0.435


def main(source, target):
    font = TTFont(source)
    units = font["head"].unitsPerEm
    average = round(AVERAGE_WIDTH * units)
    font["OS/2"].xAvgCharWidth = average
    cmap = font.getBestCmap()
    glyphs = font["glyf"]
    metrics = font["hmtx"].metrics
    for digit in "0123456789":
        name = cmap[ord(digit)]
        advance, left = metrics[name]
        scale = average / advance
        glyph = glyphs[name]
        if glyph.isComposite() or glyph.numberOfContours <= 0:
            sys.exit(f"paint-font: digit {digit} is not a simple outline")
        for i, (x, y) in enumerate(glyph.coordinates):
            glyph.coordinates[i] = (round(x * scale), y)
        # The hints were made for the wider outline.
        glyph.program = ttProgram.Program()
        glyph.program.fromBytecode(b"")
        glyph.recalcBounds(glyphs)
        metrics[name] = (average, glyph.xMin)
    style = font["name"].getDebugName(2) or "Bold"
    for record in list(font["name"].names):
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (3, 4):
            record.string = f"{FAMILY} {style}"
        elif record.nameID == 6:
            record.string = f"{FAMILY.replace(' ', '')}-{style}"
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: paint-font.py SOURCE.ttf TARGET.ttf")
    main(sys.argv[1], sys.argv[2])
