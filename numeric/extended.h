// The extended value (the 80-bit format: sign, 15-bit exponent, 64-bit significand) and the
// steps built on its operations.
//
// The build chooses the representation: the x87 itself where long double is its format
// (numeric/x87/), else the integer emulation (numeric/soft80/). Both give the same vocabulary:
// the type `extended`; extended_of (exact, from double or float); extended_constant
// (significand × 2^exponent); extended_add, _subtract, _multiply and _divide (each one
// operation rounded to nearest with ties to even); comparisons and the change of sign;
// double_of (one rounding to double); int_toward_zero; fields_of and extended_from (to and from
// extended_fields).
#pragma once

#include <cstdint>

#include "numeric/extended_fields.h"

#if !defined(TARVEX_EXTENDED_X87)
#error "the build chooses the extended representation (TARVEX_EXTENDED_X87 0 or 1)"
#elif TARVEX_EXTENDED_X87
#include "numeric/x87/extended_value.h"
#else
#include "numeric/soft80/extended_value.h"
#endif

// The largest finite value of the format, (2 − 2^-63) · 2^16383.
constexpr extended extended_largest = extended_constant(~std::uint64_t{0}, 16320);

// A value held as the unevaluated sum high + low, |low| at most about half an ulp of high: some
// 128 bits, for the steps of the power function that one extended value cannot carry.
struct extended_pair {
  extended high;
  extended low;
};

// The exact product a·b as high + low (Dekker: each factor split into two halves of 32 bits of
// the 64-bit significand, whose four partial products are exact). For finite operands whose
// product stays inside the normal range of the format.
constexpr extended_pair extended_exact_product(extended a, extended b) {
  constexpr extended splitter = 0x1p32 + 1;  // splits a 64-bit significand at 32 bits
  const extended a_scaled = extended_multiply(a, splitter);
  const extended a_high = extended_subtract(a_scaled, extended_subtract(a_scaled, a));
  const extended a_low = extended_subtract(a, a_high);
  const extended b_scaled = extended_multiply(b, splitter);
  const extended b_high = extended_subtract(b_scaled, extended_subtract(b_scaled, b));
  const extended b_low = extended_subtract(b, b_high);
  const extended high = extended_multiply(a, b);
  const extended low = extended_add(
      extended_add(extended_add(extended_subtract(extended_multiply(a_high, b_high), high),
                                extended_multiply(a_high, b_low)),
                   extended_multiply(a_low, b_high)),
      extended_multiply(a_low, b_low));
  return {high, low};
}

// The nearest whole number, ties to even, for |value| below 2^62: adding 1.5·2^63 leaves no bit
// below the units, so the addition itself rounds.
constexpr extended extended_nearest_whole(extended value) {
  constexpr extended rounder = 0x3p62;
  return extended_subtract(extended_add(value, rounder), rounder);
}

// 2^n exactly. n is held to the normal range -16382..16383 of the format.
inline extended extended_power_of_two(int n) {
  using namespace extended_format;
  constexpr int lowest = 1 - exponent_bias;
  constexpr int highest = largest_biased_exponent - exponent_bias;
  const int held = n < lowest ? lowest : n > highest ? highest : n;
  return extended_from({false, static_cast<std::uint16_t>(held + exponent_bias), integer_bit});
}
