#!/usr/bin/python3
"""Derives the app's Inter faces with OpenType features baked into their defaults.

Qt 6.4 cannot switch OpenType features per text style, so each face that needs
tabular figures, a slashed zero or the alternate "l" gets a copy of the source
font whose character map points straight at the feature glyphs, under its own
family name. Usage:

  bake_inter_faces.py SOURCE_DIR OUTPUT_DIR

writes every face of FACES into OUTPUT_DIR.
"""

import os
import sys

from fontTools.ttLib import TTFont

# (output file, source file, family, style, features applied in order)
FACES = [
    ("InterKorvo-Regular.otf", "Inter-Regular.otf", "Inter Korvo", "Regular", []),
    ("InterKorvo-Medium.otf", "Inter-Medium.otf", "Inter Korvo", "Medium", []),
    ("InterKorvo-SemiBold.otf", "Inter-SemiBold.otf", "Inter Korvo", "SemiBold", []),
    ("InterKorvo-Bold.otf", "Inter-Bold.otf", "Inter Korvo", "Bold", []),
    ("InterKorvoTabular-Regular.otf", "Inter-Regular.otf", "Inter Korvo Tabular", "Regular", ["tnum"]),
    ("InterKorvoTabular-Medium.otf", "Inter-Medium.otf", "Inter Korvo Tabular", "Medium", ["tnum"]),
    ("InterKorvoTabular-SemiBold.otf", "Inter-SemiBold.otf", "Inter Korvo Tabular", "SemiBold", ["tnum"]),
    ("InterKorvoMono-Medium.otf", "Inter-Medium.otf", "Inter Korvo Mono", "Medium", ["tnum", "zero", "cv05"]),
    ("InterKorvoDisplay-Medium.otf", "InterDisplay-Medium.otf", "Inter Korvo Display", "Medium", ["tnum"]),
]


def single_substitutions(font, tag):
    """Glyph-to-glyph map of every single-substitution lookup under feature `tag`."""
    if "GSUB" not in font:
        raise SystemExit(f"{tag}: font has no GSUB table")
    table = font["GSUB"].table
    indices = []
    for record in table.FeatureList.FeatureRecord:
        if record.FeatureTag == tag:
            indices.extend(i for i in record.Feature.LookupListIndex if i not in indices)
    if not indices:
        raise SystemExit(f"feature {tag} missing")
    mapping = {}
    for index in indices:
        lookup = table.LookupList.Lookup[index]
        for sub in lookup.SubTable:
            if lookup.LookupType == 7:
                sub = sub.ExtSubTable
            if hasattr(sub, "mapping"):
                for source, target in sub.mapping.items():
                    mapping.setdefault(source, target)
    if not mapping:
        raise SystemExit(f"feature {tag} has no single substitutions")
    return mapping


def bake_features(font, tags):
    for tag in tags:
        mapping = single_substitutions(font, tag)
        for subtable in font["cmap"].tables:
            subtable.cmap = {cp: mapping.get(glyph, glyph) for cp, glyph in subtable.cmap.items()}


def equalize_digits(font):
    """Gives every digit the most common digit advance.

    The tabular figures of the packaged Inter differ by a few units (the "4"
    is narrower), which would make changing figures shift; the outlines keep
    their place, the difference is far below a pixel.
    """
    cmap = font.getBestCmap()
    digits = [cmap[ord(c)] for c in "0123456789"]
    widths = [font["hmtx"][g][0] for g in digits]
    target = max(set(widths), key=widths.count)
    for glyph in digits:
        font["hmtx"][glyph] = (target, font["hmtx"][glyph][1])


def rename(font, family, style):
    ps_family = family.replace(" ", "")
    ps_name = f"{ps_family}-{style}"
    full = f"{family} {style}"
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17, 21, 22)]
    legacy_style = "Bold" if style == "Bold" else "Regular"
    legacy_family = family if style in ("Regular", "Bold") else full
    for platform in ((3, 1, 0x409), (1, 0, 0)):
        names.setName(legacy_family, 1, *platform)
        names.setName(legacy_style, 2, *platform)
        names.setName(f"{ps_name};korvo", 3, *platform)
        names.setName(full, 4, *platform)
        names.setName(ps_name, 6, *platform)
        names.setName(family, 16, *platform)
        names.setName(style, 17, *platform)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [ps_name]
        top = cff.topDictIndex[0]
        top.FamilyName = family
        top.FullName = full


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    source_dir, output_dir = argv[1], argv[2]
    os.makedirs(output_dir, exist_ok=True)
    for out_name, source, family, style, features in FACES:
        font = TTFont(os.path.join(source_dir, source))
        bake_features(font, features)
        if "tnum" in features:
            equalize_digits(font)
        rename(font, family, style)
        font.save(os.path.join(output_dir, out_name))


if __name__ == "__main__":
    main(sys.argv)
