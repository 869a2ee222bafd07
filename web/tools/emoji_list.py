#!/usr/bin/env python3
"""Prints every colour-emoji picture the game names ("emoji:" pictures), one UTF-8 sequence a
line, read from the string literals of the given source folders (escapes decoded, adjacent
literals joined). Usage: emoji_list.py FOLDER..."""
import os
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ADJACENT = re.compile(r'"\s*"')


def decode(body):
    out = bytearray()
    i = 0
    raw = body.encode("utf-8")
    while i < len(raw):
        c = raw[i]
        if c != 0x5C:  # backslash
            out.append(c)
            i += 1
            continue
        n = raw[i + 1:i + 2]
        if n == b"x":
            m = re.match(rb"[0-9A-Fa-f]{1,2}", raw[i + 2:])
            out.append(int(m.group(0), 16))
            i += 2 + len(m.group(0))
        elif n and n in b"01234567":
            m = re.match(rb"[0-7]{1,3}", raw[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out += {b"n": b"\n", b"t": b"\t", b"\\": b"\\", b'"': b'"', b"'": b"'"}.get(n, n)
            i += 2
    return out.decode("utf-8", errors="replace")


def is_pictographic(cp):
    return (0x1F000 <= cp <= 0x1FAFF or 0x2600 <= cp <= 0x27BF or 0x2300 <= cp <= 0x23FF or
            0x2B00 <= cp <= 0x2BFF or 0x25A0 <= cp <= 0x25FF or 0x2190 <= cp <= 0x21FF or
            cp in (0x00A9, 0x00AE, 0x203C, 0x2049, 0x2122, 0x2139, 0x3030, 0x303D, 0x3297, 0x3299))


def joiner(cp):
    return cp in (0xFE0F, 0x200D, 0x20E3) or 0x1F3FB <= cp <= 0x1F3FF or 0xE0020 <= cp <= 0xE007F


def runs(text):
    """Each emoji sequence: a pictograph with its modifiers, ZWJ-joined ones kept whole."""
    run = ""
    for ch in text:
        cp = ord(ch)
        if run and (joiner(cp) or (is_pictographic(cp) and run.endswith("\u200d"))):
            run += ch
            continue
        if run:
            yield run
        run = ch if is_pictographic(cp) else ""
    if run:
        yield run


def main(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    src = ADJACENT.sub("", f.read())
                for m in LITERAL.finditer(src):
                    found.update(runs(decode(m.group(1))))
    for seq in sorted(found):
        print(seq)


if __name__ == "__main__":
    main(sys.argv[1:])
