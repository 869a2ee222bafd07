#!/usr/bin/env python3
"""Writes the fonts the browser build ships: each of the game's font files (at its Debian path
under FONT_ROOT) cut down to the characters of the game's texts, at the same relative path
under OUT. Collections (.ttc) stay collections with their faces in order.
Usage: subset_fonts.py OUT FONT_ROOT FOLDER..."""
import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from emoji_list import ADJACENT, LITERAL, decode  # noqa: E402

# The files of the window host's font table (hosts/desktop/FontBook.cpp), emoji excepted:
# its pictures ship as an atlas.
FILES = [
    "truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf",
    "truetype/dejavu/DejaVuSans-Oblique.ttf", "truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "truetype/noto/NotoSansArabic-Regular.ttf", "truetype/noto/NotoSansArabic-Bold.ttf",
    "truetype/noto/NotoSansHebrew-Regular.ttf", "truetype/noto/NotoSansHebrew-Bold.ttf",
    "truetype/noto/NotoSansThai-Regular.ttf", "truetype/noto/NotoSansThai-Bold.ttf",
    "truetype/noto/NotoSansDevanagari-Regular.ttf", "truetype/noto/NotoSansDevanagari-Bold.ttf",
    "opentype/noto/NotoSansCJK-Regular.ttc", "opentype/noto/NotoSansCJK-Bold.ttc",
]


CJK_FAMILIES = {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK TC"}


def used_text(folders):
    text = set(chr(c) for c in range(0x20, 0x7F))
    text.update("\u00a0\u2026\u201c\u201d\u2018\u2019\u00ab\u00bb\u2013\u2014\u00b7\u2022")
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(root, name)
                if name.endswith((".cpp", ".h")):
                    with open(path, encoding="utf-8") as f:
                        src = ADJACENT.sub("", f.read())
                    for m in LITERAL.finditer(src):
                        text.update(decode(m.group(1)))
                elif name.endswith(".json"):
                    with open(path, encoding="utf-8") as f:
                        text.update(f.read())
    return "".join(sorted(text))


def cut(font, text):
    options = subset.Options()
    options.layout_features = ["*"]  # shaping of Arabic, Thai and Devanagari needs them all
    options.name_IDs = ["*"]  # the family name picks a collection's face
    options.notdef_outline = True
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    return font


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops on purpose
    out, root, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = used_text(folders)
    total = 0
    for rel in FILES:
        src = os.path.join(root, rel)
        if not os.path.exists(src):
            print(f"subset_fonts: {src} is missing (install its Debian font package)", file=sys.stderr)
            return 1
        dst = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if rel.endswith(".ttc"):
            # The faces the game opens (JP, KR, SC, TC) come first; the rest is left out.
            collection = TTCollection(src)
            count = 0
            while count < len(collection.fonts) and \
                    collection.fonts[count]["name"].getDebugName(1) in CJK_FAMILIES:
                count += 1
            faces = [cut(TTFont(src, fontNumber=i), text) for i in range(count)]
            result = TTCollection()
            result.fonts = faces
            result.save(dst, shareTables=True)
        else:
            cut(TTFont(src), text).save(dst)
        total += os.path.getsize(dst)
    print(f"subset_fonts: {len(FILES)} files, {total // 1024} KiB for {len(text)} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main())
