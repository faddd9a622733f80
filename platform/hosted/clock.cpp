// The wall clock: the C library's time, cut to 32 bits.
#include "platform/clock.h"

#include <ctime>

std::int32_t clock_seconds() {
  const std::time_t now = std::time(nullptr);
  // Keep the low 32 bits; both conversions are modular, so no value can overflow.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(now)));
}
