// The floating-point settings of the run.
#pragma once

// Sets the floating-point settings that every calculation relies on: a 64-bit significand,
// round to nearest with ties to even, every exception masked (faults are detected by testing
// operands and results, never by traps), denormals kept.
void set_fp_environment();
