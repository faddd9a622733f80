#!/usr/bin/env python3
"""Writes the expected glyphs of all 256 bytes for the glyph test, computed by Python's own
cp437 codec (generated from the Unicode Consortium's VENDORS/MICSFT/PC/CP437.TXT) and its own
UTF-8 and UTF-16 encoders, independently of the program's table and encoders.

usage: make_cp437_expected.py OUTPUT_HEADER
"""
import sys


def c_string(data: bytes) -> str:
    return '"' + "".join("\\x%02X" % b for b in data) + '"'


def main():
    rows = []
    for byte in range(256):
        glyph = bytes([byte]).decode("cp437")
        utf8 = glyph.encode("utf-8")
        utf16 = glyph.encode("utf-16-le")
        assert len(utf16) == 2, "every glyph is one UTF-16 unit"
        rows.append("    {0x%02X, %s, %d, 0x%04X}," % (byte, c_string(utf8), len(utf8), int.from_bytes(utf16, "little")))
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("// Written by tests/unit/make_cp437_expected.py from Python's cp437 codec.\n"
                  "#pragma once\n\n#include <cstddef>\n\n"
                  "struct expected_glyph {\n"
                  "  unsigned char byte;\n"
                  "  const char* utf8;     // its glyph in UTF-8\n"
                  "  std::size_t utf8_size;\n"
                  "  char16_t utf16;       // its glyph as one UTF-16 unit\n"
                  "};\n\n"
                  "inline constexpr expected_glyph expected_glyphs[256] = {\n"
                  + "\n".join(rows) + "\n};\n")


if __name__ == "__main__":
    main()
