// The C library's conversion into 8-bit character sets against Python's codecs of the same sets,
// for all 128 upper bytes, where the library has the set; the sets that must stay closed; the
// character set of a locale's data.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cctype>
#include <iterator>
#include <string>

#include "cp437_expected.h"
#include "display/charset_conversion.h"

namespace {

// Whether the C library converts UTF-8 into the set at all: a cross target's library may lack
// the modules of all but its built-in sets (ISO-8859-1 among them).
bool c_library_knows(const char* name) {
  const iconv_t descriptor = iconv_open(name, "UTF-8");
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(descriptor);
  return true;
}

// The program keeps its one conversion until it exits; a test closes each of its own.
void close_for_test(charset_conversion conversion) {
  if (conversion.descriptor != nullptr) iconv_close(conversion.descriptor);
  if (conversion.back != nullptr) iconv_close(conversion.back);
}

class EveryUpperByte : public testing::TestWithParam<std::size_t> {};

TEST_P(EveryUpperByte, InTheSet) {
  const char* const name = charset_names[GetParam()];
  if (!c_library_knows(name)) GTEST_SKIP() << "the C library here has no conversion into " << name;
  const charset_conversion conversion = open_charset_conversion(name);
  ASSERT_NE(conversion.descriptor, nullptr) << name;
  for (const expected_glyph& e : expected_glyphs) {
    if (e.byte < 0x80) continue;
    terminal_glyph glyph{};
    const bool found = charset_glyph(conversion, e.byte, glyph);
    const std::string bytes = found ? std::string(glyph.bytes, glyph.size) : "";
    EXPECT_EQ(bytes, e.in_charset[GetParam()]) << name << ", byte 0x" << std::hex
                                               << unsigned{e.byte};
    if (found) {
      EXPECT_EQ(glyph.columns, 1u);
    }
  }
  close_for_test(conversion);
}

std::string test_name_of(const testing::TestParamInfo<std::size_t>& info) {
  std::string name = charset_names[info.param];
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(CharsetConversion, EveryUpperByte,
                         testing::Range(std::size_t{0}, std::size(charset_names)), test_name_of);

struct name_case {
  const char* name;
  bool extends_ascii;  // writes the bytes 1 to 0x7F as themselves
};

// Names as the locale gives them, and sets that do not write ASCII as the console's bytes: each
// opens where the C library knows it and it extends ASCII.
const name_case name_cases[] = {
    {"ISO-8859-1", true}, {"iso88591", true},   {"ISO8859-15", true}, {"latin1", true},
    {"ANSI_X3.4-1968", true}, {"GB18030", true}, {"", true},
    {"UTF-16", false},    {"UTF-32", false},    {"UCS-2", false},     {"IBM037", false},
    {"NO-SUCH-SET", false},
};

TEST(CharsetConversion, WhichSetsOpen) {
  for (const name_case& c : name_cases) {
    const charset_conversion conversion = open_charset_conversion(c.name);
    EXPECT_EQ(conversion.descriptor != nullptr, c.extends_ascii && c_library_knows(c.name))
        << '"' << c.name << '"';
    close_for_test(conversion);
  }
}

// ASCII alone lacks every glyph, and a closed conversion converts none.
TEST(CharsetConversion, AsciiLacksEveryGlyph) {
  terminal_glyph glyph{};
  const charset_conversion ascii = open_charset_conversion("ANSI_X3.4-1968");
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    EXPECT_FALSE(charset_glyph(ascii, static_cast<unsigned char>(byte), glyph)) << byte;
  }
  close_for_test(ascii);
  EXPECT_FALSE(charset_glyph(charset_conversion{nullptr, nullptr}, 0x84, glyph));
}

// A set of more bytes a glyph: its bytes where they fit.
TEST(CharsetConversion, AWiderSet) {
  if (!c_library_knows("GB18030")) GTEST_SKIP() << "the C library here has no GB18030";
  terminal_glyph glyph{};
  const charset_conversion gb18030 = open_charset_conversion("GB18030");
  ASSERT_TRUE(charset_glyph(gb18030, 0x84, glyph));
  EXPECT_EQ(std::string(glyph.bytes, glyph.size), "\x81\x30\x8A\x31");  // ä
  close_for_test(gb18030);
}

// Glyphs that the C library writes, without counting them approximate, as bytes that the set
// reads as another character: lacking, so that they go as their ASCII forms. That character is
// shorter in UTF-8 (EUC-JP, CP922) or as long, and then only its bytes tell it apart.
TEST(CharsetConversion, AGlyphThatReadsBackAsAnother) {
  const struct {
    const char* set;
    unsigned char byte;
  } cases[] = {
      {"EUC-JP", 0x9D},     // the yen sign as 0x5C, a backslash
      {"CP922", 0xB0},      // the light shade as 0x80, a control character
      {"IBM-901", 0x9D},    // the yen sign as 0x8E, the control character U+008E
      {"IBM-4909", 0xFA},   // the middle dot as 0xB7, the Greek ano teleia U+0387
  };
  for (const auto& c : cases) {
    if (!c_library_knows(c.set)) continue;
    const charset_conversion conversion = open_charset_conversion(c.set);
    terminal_glyph glyph{};
    EXPECT_FALSE(charset_glyph(conversion, c.byte, glyph)) << c.set;
    close_for_test(conversion);
  }
}

struct width_case {
  const char* locale;
  char32_t glyph;
  unsigned columns;  // 0: the C library cannot tell
};

// Where this machine has the locales (locales-all): the glyphs that their terminals show in two
// columns, and one that GB18030 writes in four bytes but shows in one.
const width_case width_cases[] = {
    {"ja_JP.eucjp", U'\u00FC', 2}, {"ja_JP.eucjp", U'\u2500', 2}, {"ja_JP.eucjp", U'a', 1},
    {"zh_CN.gb18030", U'\u00FC', 2}, {"zh_CN.gb18030", U'\u00E4', 1},
    {"zh_CN.gb18030", U'\u03B1', 2}, {"C", U'a', 1},
};

TEST(CharsetConversion, GlyphColumns) {
  std::string missing;
  for (const width_case& c : width_cases) {
    const locale_widths widths = open_locale_widths(c.locale, nullptr);
    if (widths.locale == static_cast<locale_t>(nullptr)) {
      missing += std::string(" ") + c.locale;
      continue;
    }
    EXPECT_EQ(glyph_columns(widths, c.glyph), c.columns) << c.locale << " U+" << std::hex
                                                          << static_cast<unsigned>(c.glyph);
    freelocale(widths.locale);
  }
  EXPECT_EQ(glyph_columns(open_locale_widths("no_SUCH", nullptr), U'a'), 0u);
  if (!missing.empty()) GTEST_SKIP() << "no locale here:" << missing;
}

struct locale_data_case {
  const char* locale;
  const char* charset;  // null: the C library has no such locale
};

const locale_data_case locale_data_cases[] = {
    {"C", "ANSI_X3.4-1968"},
    {"POSIX", "ANSI_X3.4-1968"},
    {"no_SUCH", nullptr},
    {"de_DE.\xFF", nullptr},
};

TEST(CharsetConversion, CharsetOfLocaleData) {
  for (const locale_data_case& c : locale_data_cases) {
    char charset[64] = "unchanged";
    const bool found = charset_of_locale_data(c.locale, nullptr, charset, sizeof charset);
    EXPECT_EQ(found, c.charset != nullptr) << c.locale;
    if (found && c.charset != nullptr) {
      EXPECT_STREQ(charset, c.charset) << c.locale;
    }
  }
  char small[14] = "";  // "ANSI_X3.4-1968" and its end take 15
  EXPECT_FALSE(charset_of_locale_data("C", nullptr, small, sizeof small));
}

// Locales that a machine may lack (their files come with the C library's package or from
// localedef): where it has them, their data names the set.
const locale_data_case installed_cases[] = {
    {"C.UTF-8", "UTF-8"},
    {"de_DE", "ISO-8859-1"},
    {"de_DE@euro", "ISO-8859-15"},
};

TEST(CharsetConversion, CharsetOfInstalledLocales) {
  std::string missing;
  for (const locale_data_case& c : installed_cases) {
    char charset[64] = "";
    if (!charset_of_locale_data(c.locale, nullptr, charset, sizeof charset)) {
      missing += std::string(" ") + c.locale;
      continue;
    }
    EXPECT_STREQ(charset, c.charset) << c.locale;
  }
  if (!missing.empty()) GTEST_SKIP() << "no locale here:" << missing;
}

}  // namespace
