// The end of a run: its exit codes and the one way out of the process.
#pragma once

// Every exit code that a run can give.
enum class exit_code : int {
  calculated = 0,           // the operator rows ran (refusals and the power's domain report too)
  usage = 1,                // the usage screen
  help = 2,                 // the help screen
  invalid_operation = 129,  // floating-point fault 01
  overflow = 132,           // floating-point fault 04
};

// Writes out standard output, then standard error, and ends the process with the code.
[[noreturn]] void end_run(exit_code code);
