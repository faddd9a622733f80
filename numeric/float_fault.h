// Floating-point faults: the report, the exit, and the narrowing that can fault.
#pragma once

// The trapped exceptions that end a run; the value is the report's two digits.
enum class fault_kind : unsigned char {
  invalid_operation = 1,
  division_by_zero = 3,
  overflow = 4,
};

// Writes the run-time report of the fault as raw bytes to the error device and ends the run
// with exit code 128 plus the kind's number.
[[noreturn]] void float_fault_exit(fault_kind kind);

// Rounds an operand to single precision, to nearest with ties to even. An infinity passes
// unchanged; a finite value that rounds beyond the single range ends the run with an overflow.
float narrow_to_single(double value);
