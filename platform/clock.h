// The wall clock in whole seconds, as a signed 32-bit count.
#pragma once

#include <cstdint>

// The calendar time in seconds, cut to a signed 32-bit count (it wraps, it never faults).
std::int32_t clock_seconds();

// end − start in wrapping 32-bit arithmetic: a clock set back gives a negative difference.
constexpr std::int32_t seconds_between(std::int32_t start, std::int32_t end) {
  // Unsigned arithmetic wraps by definition; the conversion back is modular since C++20.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(end) -
                                   static_cast<std::uint32_t>(start));
}
