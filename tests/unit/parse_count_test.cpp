// The count conversion: blanks and tabs, one sign, digits, saturation at the 16-bit limits.
#include <gtest/gtest.h>

#include <string>

#include "numeric/parse_count.h"

namespace {

struct count_case {
  const char* text;
  std::int16_t expected;
};

const count_case count_cases[] = {
    // digits and their end
    {"0", 0}, {"5", 5}, {"22", 22}, {"32767", 32767}, {"-32768", -32768},
    {"7.9", 7}, {"5.9", 5}, {"1e3", 1}, {"12abc", 12}, {"007", 7},
    // no number
    {"", 0}, {"abc", 0}, {"l", 0}, {"L", 0}, {"+", 0}, {"-", 0}, {".5", 0},
    // white space: blanks and tabs only
    {"  +7", 7}, {"\t\t-3", -3}, {" \t 9", 9}, {"\n5", 0}, {"\r5", 0}, {"\v5", 0}, {"\f5", 0},
    // one sign, directly before the digits
    {"+-5", 0}, {"-+5", 0}, {"- 5", 0}, {"--5", 0}, {"+5", 5}, {"-0", 0},
    // saturation instead of wrapping
    {"32768", 32767}, {"40000", 32767}, {"65539", 32767}, {"4294967299", 32767},
    {"-32769", -32768}, {"-40000", -32768}, {"-65535", -32768},
    {"99999999999999999999999999999999", 32767},
    {"-99999999999999999999999999999999", -32768},
    {"000000000000000000000000000000000000000000022", 22},
};

TEST(ParseCount, Table) {
  for (const count_case& c : count_cases) {
    EXPECT_EQ(parse_count(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

TEST(ParseCount, LongTextsNeverOverflow) {
  EXPECT_EQ(parse_count(std::string(200000, '9').c_str()), 32767);
  EXPECT_EQ(parse_count(("-" + std::string(200000, '9')).c_str()), -32768);
  EXPECT_EQ(parse_count((std::string(200000, '0') + "31").c_str()), 31);
}

}  // namespace
