#!/usr/bin/env python3
"""Writes display/cp437_glyph_table.h: the glyph of each byte 0x80 to 0xFF of code page 437.

The code points come from Python's cp437 codec, which is generated from the Unicode Consortium's
mapping file VENDORS/MICSFT/PC/CP437.TXT (the codec's own header names it; this script checks
that). Run from the top of the source tree: python3 tools/make_cp437_glyph_table.py
"""
import encodings.cp437
from pathlib import Path

MAPPING_FILE = "VENDORS/MICSFT/PC/CP437.TXT"
TARGET = Path("display/cp437_glyph_table.h")


def main():
    if MAPPING_FILE not in (encodings.cp437.__doc__ or ""):
        raise SystemExit("Python's cp437 codec no longer names " + MAPPING_FILE)
    points = [ord(bytes([byte]).decode("cp437")) for byte in range(0x80, 0x100)]
    rows = []
    for start in range(0, 128, 8):
        row = ", ".join("0x%04X" % p for p in points[start:start + 8])
        rows.append("    %s,  // 0x%02X" % (row, 0x80 + start))
    TARGET.write_text(
        "// The glyphs of code page 437's upper half, written by tools/make_cp437_glyph_table.py\n"
        "// from Python's cp437 codec (the Unicode mapping file " + MAPPING_FILE + "); do not edit.\n"
        "#pragma once\n\n"
        "// The Unicode code point that code page 437 shows for the byte 0x80 + index; every one lies\n"
        "// in the Basic Multilingual Plane.\n"
        "inline constexpr char16_t cp437_upper_glyphs[128] = {\n" + "\n".join(rows) + "\n};\n")


if __name__ == "__main__":
    main()
