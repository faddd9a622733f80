// Floating-point faults: the run-time report and the exit.
#pragma once

// The trapped exceptions that end a run. The value is the report's two digits ("M6104"), and
// the run's exit code is 128 plus the value (exit_code in platform/exit.h names each one).
enum class fault_kind : unsigned char {
  invalid_operation = 1,
  overflow = 4,
};

// Writes the run-time report of the fault as raw bytes to the error device and ends the run
// with the kind's exit code.
[[noreturn]] void float_fault_exit(fault_kind kind);
