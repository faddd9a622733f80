// The 80-bit extended format (sign, 15-bit exponent, 64-bit significand) and its arithmetic.
//
// Everything that depends on how this platform holds extended values stands here, so that a
// platform without them can supply the same operations, each rounded to a 64-bit significand.
#pragma once

#include <cfloat>

#if LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384 || LDBL_MIN_EXP != -16381
#error "tarvex needs long double in the 80-bit extended format (x87)"
#endif

using extended = long double;

// Each operation is one extended operation, rounded to nearest with ties to even.
constexpr extended extended_of(double value) { return value; }  // exact
constexpr extended extended_of(float value) { return value; }   // exact
constexpr extended extended_add(extended a, extended b) { return a + b; }
constexpr extended extended_subtract(extended a, extended b) { return a - b; }
constexpr extended extended_multiply(extended a, extended b) { return a * b; }
constexpr extended extended_divide(extended a, extended b) { return a / b; }

// One rounding from extended to double, to nearest with ties to even. A value beyond the double
// range gives an infinity; callers that must fault there test the value before they round.
constexpr double double_of(extended value) { return static_cast<double>(value); }

// Sets the floating-point settings that every calculation relies on: a 64-bit significand,
// round to nearest with ties to even, every exception masked (faults are detected by testing
// operands and results, never by traps), denormals kept.
void set_fp_environment();
