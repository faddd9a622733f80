// The 80-bit extended format (sign, 15-bit exponent, 64-bit significand) and its arithmetic.
//
// Everything that depends on how this platform holds extended values stands here, so that a
// platform without them can supply the same operations, each rounded to a 64-bit significand.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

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

// A value taken apart exactly: a finite magnitude is significand × 2^exponent.
struct extended_parts {
  bool negative;              // the sign bit (also of a zero)
  bool finite;                // false for the infinities and the NaNs
  std::uint64_t significand;  // the 64 significand bits with their explicit leading bit
  int exponent;               // the power of two of the significand's lowest bit
};

// The x87 layout in memory: 64 significand bits, then the sign and the 15-bit biased exponent.
inline extended_parts parts_of(extended value) {
  constexpr int exponent_bias = 16383;
  constexpr int fraction_bits = 63;  // significand bits below the leading bit
  constexpr unsigned all_ones_exponent = 0x7FFF;
  unsigned char bytes[sizeof(extended)];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand;
  std::memcpy(&significand, bytes, sizeof significand);
  const unsigned sign_and_exponent = bytes[8] | (unsigned{bytes[9]} << 8);
  const unsigned biased = sign_and_exponent & all_ones_exponent;
  // A denormal carries the exponent of the smallest normal value; its leading bit is 0.
  const int unbiased = (biased == 0 ? 1 : static_cast<int>(biased)) - exponent_bias;
  return {(sign_and_exponent & 0x8000u) != 0, biased != all_ones_exponent, significand,
          unbiased - fraction_bits};
}

// Sets the floating-point settings that every calculation relies on: a 64-bit significand,
// round to nearest with ties to even, every exception masked (faults are detected by testing
// operands and results, never by traps), denormals kept.
void set_fp_environment();
