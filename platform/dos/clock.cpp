// The wall clock on DOS: the system date and time (INT 21h AH=2Ah and AH=2Ch).
//
// DOS keeps local time and knows no time zone. The reading counts as the seconds since
// 1970-01-01 00:00 of that same local calendar: the date and time of day as DOS gives them,
// every day 86,400 seconds, no TZ variable read, no zone or summer time subtracted. So a clock
// that reads 2026-12-31 23:59:58 gives 1798761598, whatever the zone. The reading is cut to 32
// bits as on every system (platform/clock.h); DOS's dates end in 2099, far inside them.
//
// One reading makes the calls AH=2Ah, AH=2Ch, AH=2Ah, and AH=2Ch once more only where the second
// date differs from the first (the reading crossed midnight); the reading's seconds are the
// last time's with the last date.
#include "platform/clock.h"

#include "platform/dos/calendar_seconds.h"
#include "platform/dos/dos_calls.h"

std::int32_t clock_seconds() {
  // A reading across midnight could pair the old date with the new day's time: the date is read
  // again after the time, and the time again where the date has moved on.
  dos::date date = dos::system_date();
  dos::time_of_day time = dos::system_time();
  const dos::date date_after = dos::system_date();
  if (date_after.day != date.day || date_after.month != date.month ||
      date_after.year != date.year) {
    date = date_after;
    time = dos::system_time();
  }
  const std::uint32_t seconds = calendar_seconds(date.year, date.month, date.day, time.hour,
                                                 time.minute, time.second);
  // The conversion to the signed count is modular since C++20.
  return static_cast<std::int32_t>(seconds);
}
