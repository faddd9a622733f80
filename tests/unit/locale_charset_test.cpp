// Which environments name a UTF-8 locale: the first set variable decides, by its character set.
#include <gtest/gtest.h>

#include "platform/locale_charset.h"

namespace {

struct locale_case {
  const char* lc_all;
  const char* lc_ctype;
  const char* lang;
  bool utf8;
};

const locale_case locale_cases[] = {
    // the character set of one name, in the ways it is written
    {nullptr, nullptr, "C.UTF-8", true},
    {nullptr, nullptr, "de_DE.UTF-8", true},
    {nullptr, nullptr, "de_DE.utf8", true},
    {nullptr, nullptr, "de_DE.Utf-8", true},
    {nullptr, nullptr, "de_DE.UTF8", true},
    {nullptr, nullptr, "de_DE.UTF-8@euro", true},
    {nullptr, nullptr, "de_DE.ISO-8859-1", false},
    {nullptr, nullptr, "de_DE.ISO-8859-15@euro", false},
    {nullptr, nullptr, "de_DE.UTF-16", false},
    {nullptr, nullptr, "de_DE.UTF-8x", false},
    {nullptr, nullptr, "de_DE.UTF", false},
    {nullptr, nullptr, "de_DE.", false},
    // no character set in the name
    {nullptr, nullptr, "C", false},
    {nullptr, nullptr, "POSIX", false},
    {nullptr, nullptr, "de_DE", false},
    {nullptr, nullptr, "UTF-8", false},
    {nullptr, nullptr, "de_DE@utf8", false},
    {nullptr, nullptr, nullptr, false},
    // the first variable that is set and not empty decides
    {"C", nullptr, "de_DE.UTF-8", false},
    {"C", "de_DE.UTF-8", "de_DE.UTF-8", false},
    {"de_DE.UTF-8", "C", "C", true},
    {nullptr, "C", "de_DE.UTF-8", false},
    {nullptr, "de_DE.UTF-8", "C", true},
    {"", "", "de_DE.UTF-8", true},
    {"", "de_DE.UTF-8", "C", true},
    {"", "C", "de_DE.UTF-8", false},
    {"", "", "", false},
};

TEST(LocaleCharset, Table) {
  for (const locale_case& c : locale_cases) {
    EXPECT_EQ(locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
        << "LC_ALL=" << (c.lc_all ? c.lc_all : "(unset)")
        << " LC_CTYPE=" << (c.lc_ctype ? c.lc_ctype : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

}  // namespace
