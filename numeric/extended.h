// The 80-bit extended format (sign, 15-bit exponent, 64-bit significand) and its arithmetic.
//
// Everything that depends on how this platform holds extended values stands here, so that a
// platform without them can supply the same operations, each rounded to a 64-bit significand.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "numeric/extended_emulation.h"

// The x87 holds the format itself; where long double is binary128 (the same 15-bit exponent,
// a 113-bit significand) every operation is the integer emulation, whose results are exactly
// the values of the 80-bit format, held in the wider one.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define TARVEX_EXTENDED_EMULATED 0
#elif LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define TARVEX_EXTENDED_EMULATED 1
#else
#error "tarvex needs long double in the 80-bit extended format (x87) or in binary128"
#endif

using extended = long double;

namespace extended_detail {

#if TARVEX_EXTENDED_EMULATED

// binary128 as it lies in memory (little-endian): the low 64 bits of the 112-bit fraction, then
// the sign, the biased exponent and the fraction's high 48 bits.
struct binary128_bits {
  std::uint64_t low;
  std::uint64_t high;
};
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(binary128_bits) == sizeof(extended));

constexpr int fraction_high_bits = 48;
constexpr std::uint64_t fraction_high_mask = (std::uint64_t{1} << fraction_high_bits) - 1;
// The 63 fraction bits of the 80-bit format stand at the top of the 112 of binary128.
constexpr int fraction_shift = 112 - 63;

// The fields of a value, rounded to the 80-bit format if it is not one already (a binary128
// constant or conversion that was not rounded to it).
constexpr extended_fields fields_of(extended value) {
  using namespace extended_emulation;
  const auto bits = std::bit_cast<binary128_bits>(value);
  const bool negative = (bits.high >> 63) != 0;
  const int biased = static_cast<int>((bits.high >> fraction_high_bits) & special_exponent);
  const wide fraction = {bits.high & fraction_high_mask, bits.low};
  if (biased == special_exponent) {
    if (is_zero(fraction)) return infinity(negative);
    return {negative, special_exponent,
            leading_bit | quiet_bit | shift_right(fraction, fraction_shift).low};
  }
  const wide significand =
      biased == 0 ? fraction : wide{fraction.high | (fraction_high_mask + 1), fraction.low};
  const int scale = (biased == 0 ? 1 : biased) - exponent_bias - 112;
  return round_to_extended(negative, significand, scale, false);
}

constexpr extended value_of(extended_fields fields) {
  using namespace extended_emulation;
  const std::uint64_t fraction = fields.significand & ~leading_bit;
  const binary128_bits bits = {
      fraction << fraction_shift,
      (std::uint64_t{fields.negative} << 63) |
          (std::uint64_t{fields.biased_exponent} << fraction_high_bits) |
          (fraction >> (64 - fraction_shift))};
  return std::bit_cast<extended>(bits);
}

#else

// The format's fields as the x87 stores them: the significand, then sign and exponent.
struct x87_bits {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
};
constexpr std::size_t x87_bytes = sizeof(std::uint64_t) + sizeof(std::uint16_t);  // 10
static_assert(sizeof(extended) >= x87_bytes);

inline extended_fields fields_of(extended value) {
  x87_bits bits{};
  std::memcpy(&bits, &value, x87_bytes);
  return {(bits.sign_and_exponent & 0x8000u) != 0,
          static_cast<std::uint16_t>(bits.sign_and_exponent & 0x7FFFu), bits.significand};
}

inline extended value_of(extended_fields fields) {
  const x87_bits bits = {fields.significand,
                         static_cast<std::uint16_t>((fields.negative ? 0x8000u : 0u) |
                                                    (fields.biased_exponent & 0x7FFFu))};
  extended value = 0;
  std::memcpy(&value, &bits, x87_bytes);
  return value;
}

#endif

}  // namespace extended_detail

// Each operation is one extended operation, rounded to nearest with ties to even.
constexpr extended extended_of(double value) { return value; }  // exact
constexpr extended extended_of(float value) { return value; }   // exact

#if TARVEX_EXTENDED_EMULATED

constexpr extended extended_add(extended a, extended b) {
  using namespace extended_detail;
  return value_of(extended_emulation::emulated_add(fields_of(a), fields_of(b)));
}
constexpr extended extended_subtract(extended a, extended b) {
  using namespace extended_detail;
  return value_of(extended_emulation::emulated_subtract(fields_of(a), fields_of(b)));
}
constexpr extended extended_multiply(extended a, extended b) {
  using namespace extended_detail;
  return value_of(extended_emulation::emulated_multiply(fields_of(a), fields_of(b)));
}
constexpr extended extended_divide(extended a, extended b) {
  using namespace extended_detail;
  return value_of(extended_emulation::emulated_divide(fields_of(a), fields_of(b)));
}

#else

constexpr extended extended_add(extended a, extended b) { return a + b; }
constexpr extended extended_subtract(extended a, extended b) { return a - b; }
constexpr extended extended_multiply(extended a, extended b) { return a * b; }
constexpr extended extended_divide(extended a, extended b) { return a / b; }

#endif

// The largest finite value of the format, (2 − 2^-63) · 2^16383 (binary128 has larger ones).
constexpr extended extended_largest = 0xFFFFFFFFFFFFFFFFp16320L;

// One rounding from extended to double, to nearest with ties to even. A value beyond the double
// range gives an infinity; callers that must fault there test the value before they round.
// (A value of the 80-bit format is one of binary128 too, so both forms round it alike.)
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
  constexpr extended rounder = 0x3p62L;
  return extended_subtract(extended_add(value, rounder), rounder);
}

// A finite, positive, normal extended as significand · 2^exponent, 1 <= significand < 2.
// Every double, subnormals included, is normal as an extended.
struct extended_binary_parts {
  extended significand;
  int exponent;
};

// Reads the fields: for a normal value the significand keeps its bits under the exponent 0.
inline extended_binary_parts extended_split(extended value) {
  using extended_emulation::exponent_bias;
  extended_fields fields = extended_detail::fields_of(value);
  const int exponent = fields.biased_exponent - exponent_bias;
  fields.biased_exponent = exponent_bias;
  return {extended_detail::value_of(fields), exponent};
}

// 2^n exactly. n is held to the normal range -16382..16383 of the format.
inline extended extended_power_of_two(int n) {
  using extended_emulation::exponent_bias;
  constexpr int lowest = 1 - exponent_bias;
  constexpr int highest = exponent_bias;
  const int held = n < lowest ? lowest : n > highest ? highest : n;
  return extended_detail::value_of({false, static_cast<std::uint16_t>(held + exponent_bias),
                                    extended_emulation::leading_bit});
}

// A value taken apart exactly: a finite magnitude is significand × 2^exponent.
struct extended_parts {
  bool negative;              // the sign bit (also of a zero)
  bool finite;                // false for the infinities and the NaNs
  std::uint64_t significand;  // the 64 significand bits with their explicit leading bit
  int exponent;               // the power of two of the significand's lowest bit
};

inline extended_parts parts_of(extended value) {
  using extended_emulation::exponent_bias;
  constexpr int fraction_bits = 63;  // significand bits below the leading bit
  const extended_fields fields = extended_detail::fields_of(value);
  const int biased = fields.biased_exponent;
  // A denormal carries the exponent of the smallest normal value; its leading bit is 0.
  const int unbiased = (biased == 0 ? 1 : biased) - exponent_bias;
  return {fields.negative, biased != extended_emulation::special_exponent, fields.significand,
          unbiased - fraction_bits};
}

// Sets the floating-point settings that every calculation relies on: a 64-bit significand,
// round to nearest with ties to even, every exception masked (faults are detected by testing
// operands and results, never by traps), denormals kept.
void set_fp_environment();
