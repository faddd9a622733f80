// Whole runs inside one process, for tests and fuzzing: output devices in memory, a scripted
// clock, memory that can be refused, and an exit that comes back to the caller. A test build links
// these seams (device_memory.cpp, clock_scripted.cpp, memory_in_memory.cpp, exit_in_memory.cpp)
// in place of the system's ones.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/device.h"
#include "platform/exit.h"
#include "base/text.h"

// ---- Output devices (device_memory.cpp) ----

// Empties both devices and says which of them is a terminal for the next run.
void reset_memory_devices(bool output_is_terminal, bool error_is_terminal);

// Every byte that the device received in this run, up to its capacity.
text_view memory_device_bytes(output_device device);

// Both devices' bytes in the order they arrived, as one shared terminal or pipe shows them.
text_view memory_devices_in_order();

// Whether a device received more than it holds; the rest was dropped, as by a full device.
bool memory_devices_overflowed();

// One write as the device received it.
struct device_write_record {
  output_device device;
  std::size_t size;
};

// The writes of this run in their order, at most memory_write_record_capacity of them.
constexpr std::size_t memory_write_record_capacity = 4096;
const device_write_record* memory_device_writes(std::size_t& count);

// ---- Clock (clock_scripted.cpp) ----

// The next run's readings: the first is `first`, each later one `step` seconds after the one
// before, wrapping like the 32-bit clock.
void script_clock(std::int32_t first, std::int32_t step);

// How many readings the run took so far.
unsigned clock_readings_taken();

// ---- Memory (memory_in_memory.cpp) ----

// The next run's memory: every request refused, or granted from an empty arena.
void script_memory(bool refuse);

// The sizes that the run requested so far, at most memory_request_record_capacity of them.
constexpr std::size_t memory_request_record_capacity = 16;
const std::size_t* memory_requests(std::size_t& count);

// ---- Exit (exit_in_memory.cpp) ----

// Calls run(context); the run's end (end_run, after both streams are written out) comes back
// here with the run's exit code. A run must not return by itself.
exit_code run_in_memory(void (*run)(void* context), void* context);
