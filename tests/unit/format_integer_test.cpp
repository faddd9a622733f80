// The decimal text of a whole number: sign, digits and the field of blanks before them.
#include "numeric/format_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct integer_case {
  std::int32_t value;
  unsigned width;
  const char* text;
};

const integer_case integer_cases[] = {
    {0, 0, "0"}, {7, 0, "7"}, {-7, 0, "-7"}, {832040, 0, "832040"},
    {INT32_MAX, 0, "2147483647"}, {INT32_MIN, 0, "-2147483648"},  // no positive twin
    // the field counts the sign: "%4d"
    {7, 4, "   7"}, {49, 4, "  49"}, {-5, 4, "  -5"}, {-123, 4, "-123"}, {-1234, 4, "-1234"},
    {12345, 4, "12345"},
    // a field wider than the text holds is the widest it holds
    {-1, 15, "             -1"}, {-1, 40, "             -1"}, {INT32_MIN, 15, "    -2147483648"},
};

TEST(FormatInteger, Table) {
  for (const integer_case& c : integer_cases) {
    const integer_text text = format_integer(c.value, c.width);
    EXPECT_EQ(std::string(text.bytes, text.size), c.text) << c.value << " in " << c.width;
  }
}

}  // namespace
