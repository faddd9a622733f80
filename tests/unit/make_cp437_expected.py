#!/usr/bin/env python3
"""Writes the expected glyphs of all 256 bytes for the glyph test, computed by Python's own
cp437 codec (generated from the Unicode Consortium's VENDORS/MICSFT/PC/CP437.TXT) and its own
UTF-8 and UTF-16 encoders, independently of the program's table and encoders; with them the
ASCII form of each upper byte by the stated rule, and its bytes in the 8-bit character sets of
CHARSETS by Python's codecs of those sets (tests/glyph_forms.py).

usage: make_cp437_expected.py OUTPUT_HEADER
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from glyph_forms import ascii_form  # noqa: E402

# The sets that the conversion test asks the C library for: its name there, Python's codec.
CHARSETS = [("ISO-8859-1", "iso8859_1"), ("ISO-8859-15", "iso8859_15"), ("CP1252", "cp1252"),
            ("KOI8-R", "koi8_r")]


def c_string(data: bytes) -> str:
    return '"' + "".join("\\x%02X" % b for b in data) + '"'


def encoded(glyph: str, codec: str) -> bytes:
    """The glyph's bytes in the set, empty where it lacks the glyph (or for a byte below 0x80)."""
    if glyph.isascii():
        return b""
    try:
        return glyph.encode(codec)
    except UnicodeEncodeError:
        return b""


def main():
    rows = []
    for byte in range(256):
        glyph = bytes([byte]).decode("cp437")
        utf8 = glyph.encode("utf-8")
        utf16 = glyph.encode("utf-16-le")
        assert len(utf16) == 2, "every glyph is one UTF-16 unit"
        ascii = ascii_form(glyph).encode("ascii") if byte >= 0x80 else b""
        in_sets = ", ".join(c_string(encoded(glyph, codec)) for _, codec in CHARSETS)
        rows.append("    {0x%02X, %s, %d, 0x%04X, %s, {%s}}," % (
            byte, c_string(utf8), len(utf8), int.from_bytes(utf16, "little"), c_string(ascii),
            in_sets))
    header = ("// Written by tests/unit/make_cp437_expected.py from Python's cp437 codec.\n"
              "#pragma once\n\n#include <cstddef>\n\n"
              "struct expected_glyph {{\n"
              "  unsigned char byte;\n"
              "  const char* utf8;     // its glyph in UTF-8\n"
              "  std::size_t utf8_size;\n"
              "  char16_t utf16;       // its glyph as one UTF-16 unit\n"
              "  const char* ascii;    // an upper byte's ASCII form (empty for a lower byte)\n"
              "  // its glyph in each of charset_names, empty where the set lacks it\n"
              "  const char* in_charset[{count}];\n"
              "}};\n\n"
              "inline constexpr const char* charset_names[{count}] = {{{names}}};\n\n"
              "inline constexpr expected_glyph expected_glyphs[256] = {{\n").format(
                  count=len(CHARSETS), names=", ".join('"%s"' % n for n, _ in CHARSETS))
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write(header + "\n".join(rows) + "\n};\n")

if __name__ == "__main__":
    main()
