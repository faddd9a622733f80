// The glyphs of all 256 bytes in UTF-8 and UTF-16, against Python's cp437 codec (which follows
// the Unicode Consortium's mapping file VENDORS/MICSFT/PC/CP437.TXT) and Python's encoders: the
// expected table is written at build time by tests/unit/make_cp437_expected.py.
#include <gtest/gtest.h>

#include <string>

#include "cp437_expected.h"
#include "platform/cp437_glyphs.h"

namespace {

TEST(Cp437Glyphs, Utf8OfEveryByte) {
  for (const expected_glyph& e : expected_glyphs) {
    char out[longest_utf8_glyph + 1] = {};
    const std::size_t size = utf8_glyph(e.byte, out);
    EXPECT_EQ(std::string(out, size), std::string(e.utf8, e.utf8_size))
        << "byte 0x" << std::hex << unsigned{e.byte};
  }
}

TEST(Cp437Glyphs, Utf16OfEveryByte) {
  for (const expected_glyph& e : expected_glyphs) {
    EXPECT_EQ(unsigned{utf16_glyph(e.byte)}, unsigned{e.utf16})
        << "byte 0x" << std::hex << unsigned{e.byte};
  }
}

}  // namespace
