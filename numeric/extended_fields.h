// The fields of the 80-bit extended format: the one vocabulary in which every representation
// of an extended value is taken apart and built (sign, 15-bit exponent, 64-bit significand).
#pragma once

#include <cstdint>

#include "base/expects.h"

// An extended value as the format holds it.
struct extended_fields {
  bool negative;                  // the sign bit (also of a zero and of a NaN)
  std::uint16_t biased_exponent;  // 0 for zeros and denormals, special_exponent for inf and NaN
  std::uint64_t significand;      // with its explicit integer bit
};

namespace extended_format {

constexpr int exponent_bias = 16383;
constexpr std::uint16_t special_exponent = 0x7FFF;  // all 15 exponent bits: infinities and NaNs
constexpr std::uint16_t largest_biased_exponent = special_exponent - 1;  // of the finite values
constexpr int significand_bits = 64;
constexpr int fraction_bits = significand_bits - 1;  // the significand's bits below the integer bit
constexpr std::uint64_t integer_bit = std::uint64_t{1} << fraction_bits;
constexpr std::uint64_t quiet_bit = integer_bit >> 1;  // set in a quiet NaN, clear in a signalling
// The power of two of a denormal's lowest bit, the finest step of the format.
constexpr int finest_step_exponent = 1 - exponent_bias - fraction_bits;
// Stored, the sign stands in the 16-bit word above the 15 exponent bits.
constexpr std::uint16_t sign_bit = std::uint16_t{1} << 15;

}  // namespace extended_format

constexpr bool is_nan(extended_fields x) {
  using namespace extended_format;
  return x.biased_exponent == special_exponent && (x.significand & ~integer_bit) != 0;
}
constexpr bool is_infinite(extended_fields x) {
  using namespace extended_format;
  return x.biased_exponent == special_exponent && (x.significand & ~integer_bit) == 0;
}
constexpr bool is_zero(extended_fields x) { return x.biased_exponent == 0 && x.significand == 0; }

// The power of two of the significand's lowest bit, for a finite value. A denormal carries the
// exponent of the smallest normal value (its integer bit is 0).
constexpr int lowest_bit_exponent(extended_fields x) {
  using namespace extended_format;
  TARVEX_EXPECTS(x.biased_exponent != special_exponent);
  const int biased = x.biased_exponent == 0 ? 1 : x.biased_exponent;
  return biased - exponent_bias - fraction_bits;
}

// The 16-bit word of sign and exponent as the format stores it above the significand.
constexpr std::uint16_t sign_and_exponent_of(extended_fields x) {
  using namespace extended_format;
  return static_cast<std::uint16_t>((x.negative ? sign_bit : 0) |
                                    (x.biased_exponent & special_exponent));
}
constexpr extended_fields fields_of_stored(std::uint16_t sign_and_exponent,
                                           std::uint64_t significand) {
  using namespace extended_format;
  return {(sign_and_exponent & sign_bit) != 0,
          static_cast<std::uint16_t>(sign_and_exponent & special_exponent), significand};
}
