// Which character set an environment names: the first set variable decides, by its character set
// or, where it names none, by the locale's own data.
#include <gtest/gtest.h>

#include <string>

#include "display/locale_charset.h"

namespace {

using kind = locale_charset_kind;

struct locale_case {
  const char* lc_all;
  const char* lc_ctype;
  const char* lang;
  kind expected;
  const char* name;  // the character set (named, utf8) or the locale (of_locale); else ""
};

const std::string long_name = "de_DE." + std::string(10 * 1024, 'x');
const std::string longest_name = "de_DE.ISO-8859-1@" + std::string(255 - 17, 'x');
const std::string too_long_name = longest_name + "x";

const locale_case locale_cases[] = {
    // the character set of one name, in the ways it is written
    {nullptr, nullptr, "C.UTF-8", kind::utf8, "UTF-8"},
    {nullptr, nullptr, "de_DE.UTF-8", kind::utf8, "UTF-8"},
    {nullptr, nullptr, "de_DE.utf8", kind::utf8, "utf8"},
    {nullptr, nullptr, "de_DE.Utf-8", kind::utf8, "Utf-8"},
    {nullptr, nullptr, "de_DE.UTF8", kind::utf8, "UTF8"},
    {nullptr, nullptr, "de_DE.UTF-8@euro", kind::utf8, "UTF-8"},
    {nullptr, nullptr, "de_DE.u_t_f-8", kind::utf8, "u_t_f-8"},
    {nullptr, nullptr, "de_DE.ISO-8859-1", kind::named, "ISO-8859-1"},
    {nullptr, nullptr, "de_DE.iso88591", kind::named, "iso88591"},
    {nullptr, nullptr, "de_DE.ISO-8859-15@euro", kind::named, "ISO-8859-15"},
    {nullptr, nullptr, "de_DE.CP1252", kind::named, "CP1252"},
    {nullptr, nullptr, "de_DE.UTF-16", kind::named, "UTF-16"},
    {nullptr, nullptr, "de_DE.UTF-8x", kind::named, "UTF-8x"},
    {nullptr, nullptr, "de_DE.UTF", kind::named, "UTF"},
    {nullptr, nullptr, "C.ISO-8859-1", kind::named, "ISO-8859-1"},
    // the set runs from the first dot to the modifier
    {nullptr, nullptr, "de.DE.UTF-8", kind::named, "DE.UTF-8"},
    {nullptr, nullptr, "de_DE.ISO_8859-1:1987", kind::named, "ISO_8859-1:1987"},
    // no character set in the name: the locale's data says
    {nullptr, nullptr, "de_DE", kind::of_locale, "de_DE"},
    {nullptr, nullptr, "de_DE@euro", kind::of_locale, "de_DE@euro"},
    {nullptr, nullptr, "de_DE@utf8", kind::of_locale, "de_DE@utf8"},
    {nullptr, nullptr, "de@euro.UTF-8", kind::of_locale, "de@euro.UTF-8"},
    {nullptr, nullptr, "UTF-8", kind::of_locale, "UTF-8"},
    {nullptr, nullptr, "de_DE.", kind::of_locale, "de_DE."},
    {nullptr, nullptr, "de_DE.@euro", kind::of_locale, "de_DE.@euro"},
    {nullptr, nullptr, "/usr/lib/locale/de_DE.utf8", kind::of_locale, "/usr/lib/locale/de_DE.utf8"},
    // the C library's own locales, and none at all
    {nullptr, nullptr, "C", kind::ascii, ""},
    {nullptr, nullptr, "POSIX", kind::ascii, ""},
    {nullptr, nullptr, nullptr, kind::ascii, ""},
    {nullptr, nullptr, "", kind::ascii, ""},
    // a character set that the converter must not take as a name: options, other bytes
    {nullptr, nullptr, "de_DE.ISO-8859-1//TRANSLIT", kind::ascii, ""},
    {nullptr, nullptr, "de_DE.ISO-8859-1/", kind::ascii, ""},
    {nullptr, nullptr, "de_DE.ISO 8859-1", kind::ascii, ""},
    {nullptr, nullptr, "de_DE.\xC3\xA4", kind::ascii, ""},
    {nullptr, nullptr, "de_DE.UTF-8\n", kind::ascii, ""},
    {nullptr, nullptr, "\xFF\xFE.\x80", kind::ascii, ""},
    // the C library takes names of up to 255 characters
    {nullptr, nullptr, longest_name.c_str(), kind::named, "ISO-8859-1"},
    {nullptr, nullptr, too_long_name.c_str(), kind::ascii, ""},
    {nullptr, nullptr, long_name.c_str(), kind::ascii, ""},
    // the first variable that is set and not empty decides, even where it gives ASCII
    {"C", nullptr, "de_DE.UTF-8", kind::ascii, ""},
    {"C", "de_DE.UTF-8", "de_DE.UTF-8", kind::ascii, ""},
    {"de_DE.UTF-8", "C", "C", kind::utf8, "UTF-8"},
    {nullptr, "C", "de_DE.UTF-8", kind::ascii, ""},
    {nullptr, "de_DE.UTF-8", "C", kind::utf8, "UTF-8"},
    {"", "", "de_DE.UTF-8", kind::utf8, "UTF-8"},
    {"", "de_DE.ISO-8859-15", "C", kind::named, "ISO-8859-15"},
    {"", "C", "de_DE.UTF-8", kind::ascii, ""},
    {"", "", "", kind::ascii, ""},
    {too_long_name.c_str(), nullptr, "de_DE.UTF-8", kind::ascii, ""},
};

std::string shown(const char* value) {
  if (value == nullptr) return "(unset)";
  const std::string text(value);
  return text.size() > 40 ? text.substr(0, 40) + "... (" + std::to_string(text.size()) + ")" : text;
}

TEST(LocaleCharset, Table) {
  for (const locale_case& c : locale_cases) {
    const locale_charset found = charset_of_locale(c.lc_all, c.lc_ctype, c.lang);
    const std::string name = found.name != nullptr ? std::string(found.name, found.size) : "";
    EXPECT_EQ(found.kind, c.expected) << "LC_ALL=" << shown(c.lc_all) << " LC_CTYPE="
                                      << shown(c.lc_ctype) << " LANG=" << shown(c.lang);
    EXPECT_EQ(name, c.name) << "LANG=" << shown(c.lang);
  }
}

struct utf8_case {
  const char* name;
  bool utf8;
};

// The C library's answer for a locale's data goes through the same comparison.
const utf8_case utf8_cases[] = {
    {"UTF-8", true},  {"utf8", true},   {"UTF8", true},  {"u.t.f.8", true}, {"UTF-8x", false},
    {"UTF-16", false}, {"UTF", false},  {"", false},     {"ANSI_X3.4-1968", false},
    {"ISO-8859-1", false},
};

TEST(LocaleCharset, Utf8Names) {
  for (const utf8_case& c : utf8_cases) {
    EXPECT_EQ(charset_is_utf8(c.name, std::char_traits<char>::length(c.name)), c.utf8) << c.name;
  }
}

}  // namespace
