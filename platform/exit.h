// The end of a run: its exit codes, and its two ways out of the process.
#pragma once

#include "platform/console.h"

// Every exit code that a run can give.
enum class exit_code : int {
  calculated = 0,           // the operator rows ran (refusals and the power's domain report too)
  usage = 1,                // the usage screen
  help = 2,                 // the help screen
  processor_refused = 3,    // DOS: no 386 or later (platform/dos/entry.cpp)
  coprocessor_refused = 4,  // DOS: no x87 that the program can use
  memory_refused = 5,       // DOS: less than the 64 KiB segment free
  invalid_operation = 129,  // floating-point fault 01
  overflow = 132,           // floating-point fault 04
};

// Writes out standard output, then standard error, and gives the code for main to return: a run
// that ends where it began leaves through main, so that the C library's exit runs without a lazy
// binding of ours (bench/README.md, "Lazy bindings").
inline int finish_run(exit_code code) {
  console_flush_all();
  return static_cast<int>(code);
}

// Writes out both streams as finish_run does and ends the process with the code from where the
// run stands: the way out of a floating-point fault.
[[noreturn]] void end_run(exit_code code);
