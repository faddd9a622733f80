// The glyphs of all 256 bytes in UTF-8 and UTF-16, against Python's cp437 codec (which follows
// the Unicode Consortium's mapping file VENDORS/MICSFT/PC/CP437.TXT) and Python's encoders, and
// the ASCII forms of the 128 upper bytes against the rule derived from the Unicode character
// database: the expected table is written at build time by tests/unit/make_cp437_expected.py.
#include <gtest/gtest.h>

#include <string>

#include "cp437_expected.h"
#include "display/cp437_glyphs.h"

namespace {

std::string utf8_of(const std::string& bytes) {
  std::string out(bytes.size() * longest_utf8_glyph, '\0');
  out.resize(utf8_glyphs(bytes.data(), bytes.size(), out.data()));
  return out;
}

TEST(Cp437Glyphs, Utf8OfEveryByte) {
  for (const expected_glyph& e : expected_glyphs) {
    EXPECT_EQ(utf8_of(std::string(1, static_cast<char>(e.byte))), std::string(e.utf8, e.utf8_size))
        << "byte 0x" << std::hex << unsigned{e.byte};
  }
}

// All bytes in one span, and in the reverse order: each glyph's bytes follow the one before.
TEST(Cp437Glyphs, Utf8OfSpans) {
  std::string bytes;
  std::string expected;
  std::string reversed_bytes;
  std::string reversed_expected;
  for (const expected_glyph& e : expected_glyphs) {
    bytes += static_cast<char>(e.byte);
    expected.append(e.utf8, e.utf8_size);
    reversed_bytes.insert(0, 1, static_cast<char>(e.byte));
    reversed_expected.insert(0, e.utf8, e.utf8_size);
  }
  EXPECT_EQ(utf8_of(bytes), expected);
  EXPECT_EQ(utf8_of(reversed_bytes), reversed_expected);
  EXPECT_EQ(utf8_of(""), "");
}

// Runs below 0x80 are scanned eight bytes at a time: an upper byte at each place of a word, and
// runs that end at each length.
TEST(Cp437Glyphs, Utf8OfAnUpperByteAtEveryPlace) {
  const expected_glyph& a_umlaut = expected_glyphs[0x84];
  const std::string glyph(a_umlaut.utf8, a_umlaut.utf8_size);
  for (std::size_t before = 0; before < 17; ++before) {
    for (std::size_t after = 0; after < 10; ++after) {
      const std::string lead(before, 'a');
      const std::string tail(after, 'b');
      EXPECT_EQ(utf8_of(lead + '\x84' + tail), lead + glyph + tail)
          << before << " bytes before, " << after << " after";
      EXPECT_EQ(utf8_of(lead + tail), lead + tail) << before + after << " bytes below 0x80";
    }
  }
}

TEST(Cp437Glyphs, Utf16OfEveryByte) {
  for (const expected_glyph& e : expected_glyphs) {
    EXPECT_EQ(unsigned{utf16_glyph(e.byte)}, unsigned{e.utf16})
        << "byte 0x" << std::hex << unsigned{e.byte};
  }
}

// The ASCII form of each upper byte, and no byte above 0x7F in any of them.
TEST(Cp437Glyphs, AsciiFormOfEveryUpperByte) {
  for (const expected_glyph& e : expected_glyphs) {
    if (e.byte < 0x80) continue;
    const text_view form = ascii_form(e.byte);
    const std::string shown(form.bytes, form.size);
    EXPECT_EQ(shown, e.ascii) << "byte 0x" << std::hex << unsigned{e.byte};
    for (const char c : shown) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
    EXPECT_LE(form.size, longest_ascii_form);
  }
}

}  // namespace

std::string latin1_of(const std::string& bytes) {
  std::string out(bytes.size(), '\0');  // the room it promises to need: one byte a byte
  out.resize(latin1_glyphs(bytes.data(), bytes.size(), out.data()));
  return out;
}

// Each glyph below U+0100 as its byte, every other one as its ASCII form, one letter each.
TEST(Cp437Glyphs, Latin1OfEveryByte) {
  for (const expected_glyph& e : expected_glyphs) {
    const auto byte = static_cast<char>(e.byte);
    const char16_t point = utf16_glyph(e.byte);
    const std::string expected =
        point <= 0xFF ? std::string(1, static_cast<char>(point))
                      : std::string(ascii_form(e.byte).bytes, ascii_form(e.byte).size);
    EXPECT_EQ(latin1_of(std::string(1, byte)), expected) << "byte 0x" << std::hex << unsigned{e.byte};
  }
}

// Sixteen, eight and one byte at a time: an upper byte at each place, runs of each length (of
// letters that differ, so that a word stored one place off shows).
TEST(Cp437Glyphs, Latin1OfAnUpperByteAtEveryPlace) {
  const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t before = 0; before < 33; ++before) {
    for (std::size_t after = 0; after < 18; ++after) {
      const std::string lead = letters.substr(0, before);
      const std::string tail = letters.substr(letters.size() - after);
      EXPECT_EQ(latin1_of(lead + '\x81' + tail), lead + '\xFC' + tail)
          << before << " bytes before, " << after << " after";
      EXPECT_EQ(latin1_of(lead + '\xB3' + tail + '\x81'), lead + '?' + tail + '\xFC')
          << before << " bytes before, " << after << " after, and one at the end";
    }
  }
}
