// The C library's conversion into 8-bit character sets against Python's codecs of the same sets,
// for all 128 upper bytes; the sets that it must refuse; the character set of a locale's data.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "cp437_expected.h"
#include "platform/charset_conversion.h"

namespace {

TEST(CharsetConversion, EveryUpperByteInEachSet) {
  for (std::size_t set = 0; set < std::size(charset_names); ++set) {
    const charset_conversion conversion = open_charset_conversion(charset_names[set]);
    ASSERT_NE(conversion.descriptor, nullptr) << charset_names[set];
    for (const expected_glyph& e : expected_glyphs) {
      if (e.byte < 0x80) continue;
      terminal_glyph glyph{};
      const bool found = charset_glyph(conversion, e.byte, glyph);
      const std::string bytes = found ? std::string(glyph.bytes, glyph.size) : "";
      EXPECT_EQ(bytes, e.in_charset[set]) << charset_names[set] << ", byte 0x" << std::hex
                                          << unsigned{e.byte};
      if (found) {
        EXPECT_EQ(glyph.columns, 1u);
      }
    }
    close_charset_conversion(conversion);
  }
}

struct name_case {
  const char* name;
  bool opens;
};

// Names as the locale gives them, and sets that do not write ASCII as the console's bytes.
const name_case name_cases[] = {
    {"ISO-8859-1", true},  {"iso88591", true},   {"ISO8859-15", true}, {"latin1", true},
    {"ANSI_X3.4-1968", true}, {"GB18030", true},
    {"UTF-16", false},     {"UTF-32", false},    {"UCS-2", false},     {"IBM037", false},
    {"NO-SUCH-SET", false}, {"", true},
};

TEST(CharsetConversion, WhichSetsOpen) {
  for (const name_case& c : name_cases) {
    const charset_conversion conversion = open_charset_conversion(c.name);
    EXPECT_EQ(conversion.descriptor != nullptr, c.opens) << '"' << c.name << '"';
    close_charset_conversion(conversion);
  }
}

// A set of more bytes a glyph: its bytes where they fit; ASCII alone lacks every glyph.
TEST(CharsetConversion, WiderAndNarrowerSets) {
  terminal_glyph glyph{};
  const charset_conversion gb18030 = open_charset_conversion("GB18030");
  ASSERT_TRUE(charset_glyph(gb18030, 0x84, glyph));
  EXPECT_EQ(std::string(glyph.bytes, glyph.size), "\x81\x30\x8A\x31");  // ä
  close_charset_conversion(gb18030);
  const charset_conversion ascii = open_charset_conversion("ANSI_X3.4-1968");
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    EXPECT_FALSE(charset_glyph(ascii, static_cast<unsigned char>(byte), glyph)) << byte;
  }
  close_charset_conversion(ascii);
  EXPECT_FALSE(charset_glyph(charset_conversion{nullptr}, 0x84, glyph));
}

struct locale_data_case {
  const char* locale;
  const char* charset;  // null: the C library has no such locale
};

const locale_data_case locale_data_cases[] = {
    {"C", "ANSI_X3.4-1968"},
    {"POSIX", "ANSI_X3.4-1968"},
    {"C.UTF-8", "UTF-8"},
    {"no_SUCH", nullptr},
    {"de_DE.\xFF", nullptr},
};

TEST(CharsetConversion, CharsetOfLocaleData) {
  for (const locale_data_case& c : locale_data_cases) {
    char charset[64] = "unchanged";
    const bool found = charset_of_locale_data(c.locale, charset, sizeof charset);
    EXPECT_EQ(found, c.charset != nullptr) << c.locale;
    if (found && c.charset != nullptr) {
      EXPECT_STREQ(charset, c.charset) << c.locale;
    }
  }
  char small[5] = "";
  EXPECT_FALSE(charset_of_locale_data("C.UTF-8", small, sizeof small));  // "UTF-8" and its end
}

// A locale that this machine may lack: where it has it, its data names the set.
TEST(CharsetConversion, CharsetOfAnInstalledLegacyLocale) {
  char charset[64] = "";
  if (!charset_of_locale_data("de_DE", charset, sizeof charset)) {
    GTEST_SKIP() << "no locale de_DE here (localedef -i de_DE -f ISO-8859-1 de_DE makes it)";
  }
  EXPECT_STREQ(charset, "ISO-8859-1");
}

}  // namespace
