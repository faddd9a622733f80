// The wall clock of runs in memory: readings that the caller scripts, one step apart.
#include "platform/clock.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

std::uint32_t next_reading;
std::uint32_t reading_step;
unsigned readings_taken;

}  // namespace

void script_clock(std::int32_t first, std::int32_t step) {
  next_reading = static_cast<std::uint32_t>(first);
  reading_step = static_cast<std::uint32_t>(step);
  readings_taken = 0;
}

unsigned clock_readings_taken() { return readings_taken; }

std::int32_t clock_seconds() {
  const std::uint32_t reading = next_reading;
  next_reading += reading_step;  // wraps, as the 32-bit clock does
  ++readings_taken;
  return static_cast<std::int32_t>(reading);  // modular since C++20
}
