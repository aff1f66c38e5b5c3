#!/usr/bin/python3
"""Builds the app's icon font from the pinned lucide-static package.

Lucide moves glyphs between code points from one release to the next, so the
app keeps its own table (icontable.inc) from code point to icon name. This
script looks every named icon up in the package's own font (through the
package's name-to-code-point map), keeps only those glyphs and places each at
the app's code point. Usage:

  build_icon_font.py TABLE LUCIDE_PACKAGE_DIR OUTPUT_TTF
"""

import json
import logging
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Korvo Lucide"
ENTRY = re.compile(r'^KORVO_ICON\(\s*(\w+)\s*,\s*0x([0-9A-Fa-f]+)\s*,\s*"([a-z0-9-]+)"\s*\)', re.M)


def read_table(path):
    with open(path, encoding="utf-8") as f:
        entries = [(key, int(cp, 16), name) for key, cp, name in ENTRY.findall(f.read())]
    if not entries:
        raise SystemExit(f"{path}: no KORVO_ICON entries")
    seen = set()
    for _, cp, _ in entries:
        if cp in seen:
            raise SystemExit(f"{path}: code point {cp:#x} listed twice")
        seen.add(cp)
    return entries


def main(argv):
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if len(argv) != 4:
        raise SystemExit(__doc__)
    table_path, package_dir, output = argv[1:]
    entries = read_table(table_path)
    font_dir = os.path.join(package_dir, "font")
    with open(os.path.join(font_dir, "codepoints.json"), encoding="utf-8") as f:
        package_points = json.load(f)
    font = TTFont(os.path.join(font_dir, "lucide.ttf"))
    # Icons are drawn by code point: the package's ligature tables (names
    # typed as text) are not needed, and older fontTools cannot read them.
    for tag in ("GSUB", "GPOS", "GDEF", "morx"):
        if tag in font:
            del font[tag]
    source_cmap = font.getBestCmap()

    wanted = {}
    for key, cp, name in entries:
        if name not in package_points:
            raise SystemExit(f"{key}: lucide-static has no icon named {name}")
        glyph = source_cmap.get(package_points[name])
        if glyph is None:
            raise SystemExit(f"{key}: the package font has no glyph for {name}")
        wanted[cp] = glyph

    options = subset.Options()
    options.glyph_names = True
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(wanted.values())))
    subsetter.subset(font)

    for table in font["cmap"].tables:
        table.cmap = dict(wanted) if table.isUnicode() else {}
    font["cmap"].tables = [t for t in font["cmap"].tables if t.isUnicode()]

    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for platform in ((3, 1, 0x409), (1, 0, 0)):
        names.setName(FAMILY, 1, *platform)
        names.setName("Regular", 2, *platform)
        names.setName(f"{FAMILY};korvo", 3, *platform)
        names.setName(FAMILY, 4, *platform)
        names.setName(FAMILY.replace(" ", ""), 6, *platform)
    font["OS/2"].usFirstCharIndex = min(wanted)
    font["OS/2"].usLastCharIndex = max(wanted)

    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    font.save(output)


if __name__ == "__main__":
    main(sys.argv)
