// A double taken apart: sign, significand and the power of two of the significand's last bit.
#pragma once

#include <bit>
#include <cstdint>

struct double_parts {
  bool negative;              // the sign bit (also of a zero or a NaN)
  bool finite;                // false for the infinities and the NaNs
  std::uint64_t significand;  // finite: below 2^53, with the leading bit 2^52 when normal;
                              // otherwise the 52 fraction bits (0 for an infinity)
  int exponent;               // finite: the magnitude is significand × 2^exponent
};

constexpr double_parts double_parts_of(double value) {
  constexpr int fraction_bits = 52;                                      // stored below the leading bit
  constexpr std::uint64_t leading_bit = std::uint64_t{1} << fraction_bits;
  constexpr int special_exponent = 0x7FF;                                // infinities and NaNs
  constexpr int exponent_bias = 1023;                                    // of the leading bit
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> fraction_bits) & special_exponent);
  const std::uint64_t fraction = bits & (leading_bit - 1);
  if (biased == special_exponent) return {negative, false, fraction, 0};
  // A subnormal carries the exponent of the smallest normal value; its leading bit is 0.
  const int unbiased = (biased == 0 ? 1 : biased) - exponent_bias;
  return {negative, true, biased == 0 ? fraction : fraction | leading_bit, unbiased - fraction_bits};
}
