// A double taken apart: sign, significand and the power of two of the significand's last bit;
// and the fields of its format, binary64.
#pragma once

#include <bit>
#include <cstdint>

namespace binary64 {

constexpr int fraction_bits = 52;          // stored below the leading bit
constexpr int exponent_bias = 1023;        // of the leading bit
constexpr std::uint64_t special_exponent = 0x7FF;  // all 11 exponent bits: infinities and NaNs
constexpr std::uint64_t leading_bit = std::uint64_t{1} << fraction_bits;
constexpr std::uint64_t fraction_mask = leading_bit - 1;
constexpr std::uint64_t quiet_bit = leading_bit >> 1;  // set in a quiet NaN
constexpr int sign_shift = 63;
constexpr int finest_step_exponent = 1 - exponent_bias - fraction_bits;  // a subnormal's last bit

}  // namespace binary64

struct double_parts {
  bool negative;              // the sign bit (also of a zero or a NaN)
  bool finite;                // false for the infinities and the NaNs
  std::uint64_t significand;  // finite: below 2^53, with the leading bit 2^52 when normal;
                              // otherwise the 52 fraction bits (0 for an infinity)
  int exponent;               // finite: the magnitude is significand × 2^exponent
};

constexpr double_parts double_parts_of(double value) {
  using namespace binary64;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> sign_shift) != 0;
  const auto biased = static_cast<int>((bits >> fraction_bits) & special_exponent);
  const std::uint64_t fraction = bits & fraction_mask;
  if (biased == static_cast<int>(special_exponent)) return {negative, false, fraction, 0};
  // A subnormal carries the exponent of the smallest normal value; its leading bit is 0.
  const int unbiased = (biased == 0 ? 1 : biased) - exponent_bias;
  const std::uint64_t significand = biased == 0 ? fraction : fraction | leading_bit;
  return {negative, true, significand, unbiased - fraction_bits};
}
