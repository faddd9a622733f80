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
  constexpr extended splitter = 0x1p32L + 1;  // splits a 64-bit significand at 32 bits
  const extended a_scaled = a * splitter;
  const extended a_high = a_scaled - (a_scaled - a);
  const extended a_low = a - a_high;
  const extended b_scaled = b * splitter;
  const extended b_high = b_scaled - (b_scaled - b);
  const extended b_low = b - b_high;
  const extended high = a * b;
  const extended low = ((a_high * b_high - high) + a_high * b_low + a_low * b_high) + a_low * b_low;
  return {high, low};
}

// The nearest whole number, ties to even, for |value| below 2^62: adding 1.5·2^63 leaves no bit
// below the units, so the addition itself rounds.
constexpr extended extended_nearest_whole(extended value) {
  constexpr extended rounder = 0x3p62L;
  return (value + rounder) - rounder;
}

// A finite, positive, normal extended as significand · 2^exponent, 1 <= significand < 2.
// Every double, subnormals included, is normal as an extended.
struct extended_binary_parts {
  extended significand;
  int exponent;
};

namespace extended_detail {

// The format's fields as they lie in memory: the significand with its explicit leading bit,
// then the sign and the biased exponent.
struct fields {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
};
constexpr int exponent_bias = 16383;
constexpr int exponent_mask = 0x7FFF;
constexpr std::size_t field_bytes = sizeof(std::uint64_t) + sizeof(std::uint16_t);  // 10
static_assert(sizeof(extended) >= field_bytes);

inline extended from_fields(fields parts) {
  extended value = 0;
  std::memcpy(&value, &parts, field_bytes);
  return value;
}

}  // namespace extended_detail

// Reads the fields: for a normal value the significand keeps its bits under the exponent 0.
inline extended_binary_parts extended_split(extended value) {
  extended_detail::fields parts{};
  std::memcpy(&parts, &value, extended_detail::field_bytes);
  const int exponent = (parts.sign_and_exponent & extended_detail::exponent_mask) -
                       extended_detail::exponent_bias;
  parts.sign_and_exponent = extended_detail::exponent_bias;
  return {extended_detail::from_fields(parts), exponent};
}

// 2^n exactly. n is held to the normal range -16382..16383 of the format.
inline extended extended_power_of_two(int n) {
  constexpr int lowest = 1 - extended_detail::exponent_bias;
  constexpr int highest = extended_detail::exponent_bias;
  const int held = n < lowest ? lowest : n > highest ? highest : n;
  constexpr std::uint64_t leading_bit = std::uint64_t{1} << 63;
  return extended_detail::from_fields(
      {leading_bit, static_cast<std::uint16_t>(held + extended_detail::exponent_bias)});
}

// A value taken apart exactly: a finite magnitude is significand × 2^exponent.
struct extended_parts {
  bool negative;              // the sign bit (also of a zero)
  bool finite;                // false for the infinities and the NaNs
  std::uint64_t significand;  // the 64 significand bits with their explicit leading bit
  int exponent;               // the power of two of the significand's lowest bit
};

inline extended_parts parts_of(extended value) {
  constexpr int fraction_bits = 63;  // significand bits below the leading bit
  extended_detail::fields parts{};
  std::memcpy(&parts, &value, extended_detail::field_bytes);
  const int biased = parts.sign_and_exponent & extended_detail::exponent_mask;
  // A denormal carries the exponent of the smallest normal value; its leading bit is 0.
  const int unbiased = (biased == 0 ? 1 : biased) - extended_detail::exponent_bias;
  return {(parts.sign_and_exponent & 0x8000u) != 0, biased != extended_detail::exponent_mask,
          parts.significand, unbiased - fraction_bits};
}

// Sets the floating-point settings that every calculation relies on: a 64-bit significand,
// round to nearest with ties to even, every exception masked (faults are detected by testing
// operands and results, never by traps), denormals kept.
void set_fp_environment();
