// The DOS clock's reading as seconds since 1970: leap years, the turn of the month, 32 bits.
#include <gtest/gtest.h>

#include "platform/dos/calendar_seconds.h"

namespace {

struct reading_case {
  unsigned year, month, day, hour, minute, second;
  std::uint32_t expected;
};

const reading_case reading_cases[] = {
    {1970, 1, 1, 0, 0, 0, 0},
    {1980, 1, 1, 0, 0, 0, 315532800},  // DOS's first date
    {2000, 2, 29, 12, 0, 0, 951825600},  // a leap day of a year divisible by 400
    {2000, 3, 1, 0, 0, 0, 951868800},
    {2026, 12, 31, 23, 59, 58, 1798761598},
    {2038, 1, 19, 3, 14, 8, 2147483648u},  // past the signed 32-bit count
    {2099, 12, 31, 23, 59, 59, 4102444799u},  // DOS's last second
    {2100, 3, 1, 0, 0, 0, 4107542400u},  // no leap day in 2100
};

TEST(CalendarSeconds, Table) {
  for (const reading_case& c : reading_cases) {
    EXPECT_EQ(calendar_seconds(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
        << c.second;
  }
}

}  // namespace
