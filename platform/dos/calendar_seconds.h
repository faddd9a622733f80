// A calendar reading (date and time of day) as seconds since 1970-01-01 00:00 of the same
// calendar, in the Gregorian calendar, cut to 32 bits as the clock's readings are.
#pragma once

#include <cstdint>

// Days from 1970-01-01 to the date; a year is 1970 or later.
constexpr std::uint32_t days_since_1970(std::uint32_t year, std::uint32_t month,
                                        std::uint32_t day) {
  // A year counted from March, so that the leap day ends it.
  const std::uint32_t march_year = month <= 2 ? year - 1 : year;
  const std::uint32_t month_from_march = month <= 2 ? month + 9 : month - 3;
  const std::uint32_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
  const std::uint32_t days_before_year =
      365 * march_year + march_year / 4 - march_year / 100 + march_year / 400;
  constexpr std::uint32_t days_before_1970 = 719468;  // from 0000-03-01 to 1970-01-01
  return days_before_year + day_of_year - days_before_1970;
}

constexpr std::uint32_t calendar_seconds(std::uint32_t year, std::uint32_t month,
                                         std::uint32_t day, std::uint32_t hour,
                                         std::uint32_t minute, std::uint32_t second) {
  // Unsigned arithmetic wraps where a date after 2106 would leave 32 bits.
  return days_since_1970(year, month, day) * 86400u + hour * 3600u + minute * 60u + second;
}
