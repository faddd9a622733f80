// The 80-bit extended arithmetic done in integers, bit for bit as the x87 does it.
//
// Each operation rounds its exact result once to a 64-bit significand, to nearest with ties to
// even, inside the format's 15-bit exponent range with its denormals; every exception is masked
// (overflow gives an infinity, an invalid operation the x87's default NaN). numeric/extended.h
// uses it where long double is wider than the 80-bit format; the tests run it everywhere.
#pragma once

#include <bit>
#include <cstdint>

// An extended value's fields as the 80-bit format holds them.
struct extended_fields {
  bool negative;
  std::uint16_t biased_exponent;  // 0 for zeros and denormals, 0x7FFF for infinities and NaNs
  std::uint64_t significand;      // with its explicit leading bit
};

namespace extended_emulation {

constexpr int exponent_bias = 16383;
constexpr std::uint16_t special_exponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t leading_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;  // set in every NaN that the x87 makes
constexpr int significand_bits = 64;
// The power of two of a denormal's lowest bit, the finest step of the format.
constexpr int finest_step_exponent = 1 - exponent_bias - (significand_bits - 1);
// The exponent field of the largest finite values.
constexpr int largest_biased_exponent = special_exponent - 1;

// What the x87 gives for an invalid operation under a masked exception.
constexpr extended_fields default_nan = {true, special_exponent, leading_bit | quiet_bit};

// An unsigned 128-bit integer, in two halves, for exact products, sums and quotients.
struct wide {
  std::uint64_t high;
  std::uint64_t low;
};

constexpr bool is_zero(wide x) { return (x.high | x.low) == 0; }

// The index of the highest set bit of a value that is not zero.
constexpr int top_bit(wide x) {
  return x.high != 0 ? 127 - std::countl_zero(x.high) : 63 - std::countl_zero(x.low);
}

constexpr wide shift_left(wide x, int n) {  // 0 <= n < 128
  if (n == 0) return x;
  if (n >= 64) return {x.low << (n - 64), 0};
  return {(x.high << n) | (x.low >> (64 - n)), x.low << n};
}

constexpr wide shift_right(wide x, int n) {  // n >= 0; 128 or more gives zero
  if (n == 0) return x;
  if (n >= 128) return {0, 0};
  if (n >= 64) return {0, x.high >> (n - 64)};
  return {x.high >> n, (x.low >> n) | (x.high << (64 - n))};
}

// Whether any of the bits 0 to n − 1 is set.
constexpr bool any_bit_below(wide x, int n) {
  if (n <= 0) return false;
  if (n >= 128) return !is_zero(x);
  if (n >= 64) return x.low != 0 || (x.high & ((std::uint64_t{1} << (n - 64)) - 1)) != 0;
  return (x.low & ((std::uint64_t{1} << n) - 1)) != 0;
}

constexpr bool bit_at(wide x, int n) {  // n >= 0; bits from 128 on are 0
  if (n >= 128) return false;
  return ((n >= 64 ? x.high >> (n - 64) : x.low >> n) & 1) != 0;
}

constexpr bool less(wide a, wide b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

constexpr wide add(wide a, wide b) {  // the sum stays below 2^128
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

constexpr wide subtract(wide a, wide b) {  // a >= b
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// The exact 128-bit product, from four 32-bit partial products.
constexpr wide multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t half_mask = 0xFFFFFFFF;
  const std::uint64_t a_low = a & half_mask, a_high = a >> 32;
  const std::uint64_t b_low = b & half_mask, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  const std::uint64_t middle = (low_low >> 32) + (high_low & half_mask) + (low_high & half_mask);
  return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & half_mask)};
}

// A finite value that is not zero: significand × 2^exponent, the significand's top bit set
// (a denormal is brought to that form with a lower exponent).
struct finite_value {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

constexpr bool is_nan(extended_fields x) {
  return x.biased_exponent == special_exponent && (x.significand & ~leading_bit) != 0;
}
constexpr bool is_infinite(extended_fields x) {
  return x.biased_exponent == special_exponent && (x.significand & ~leading_bit) == 0;
}
constexpr bool is_zero(extended_fields x) {
  return x.biased_exponent == 0 && x.significand == 0;
}

constexpr extended_fields zero(bool negative) { return {negative, 0, 0}; }
constexpr extended_fields infinity(bool negative) {
  return {negative, special_exponent, leading_bit};
}

constexpr finite_value finite_of(extended_fields x) {  // neither zero, infinite nor NaN
  // A denormal carries the exponent of the smallest normal value.
  const int biased = x.biased_exponent == 0 ? 1 : x.biased_exponent;
  const int shift = std::countl_zero(x.significand);
  return {x.negative, biased - exponent_bias - (significand_bits - 1) - shift,
          x.significand << shift};
}

// A NaN operand passes through, made quiet; of two NaNs the one with the larger significand.
constexpr extended_fields nan_result(extended_fields a, extended_fields b) {
  extended_fields chosen = a;
  if (!is_nan(a) || (is_nan(b) && (b.significand | quiet_bit) > (a.significand | quiet_bit))) {
    chosen = b;
  }
  chosen.significand |= quiet_bit;
  return chosen;
}

// Rounds magnitude × 2^scale to the format, to nearest with ties to even. `sticky` says that
// the exact value has bits below the magnitude's lowest bit; a caller that sets it keeps at
// least two bits below the 64 that the significand holds.
constexpr extended_fields round_to_extended(bool negative, wide magnitude, int scale,
                                            bool sticky) {
  if (is_zero(magnitude)) return zero(negative);
  // The value lies in [2^top, 2^(top+1)); its last kept bit stands for 2^step, or for the
  // finest step of the denormals below the normal range.
  const int top = top_bit(magnitude) + scale;
  const int step = top - (significand_bits - 1) > finest_step_exponent
                       ? top - (significand_bits - 1)
                       : finest_step_exponent;
  const int dropped = step - scale;  // bits of the magnitude below the step
  std::uint64_t kept = 0;
  int kept_step = step;
  if (dropped <= 0) {
    kept = shift_left(magnitude, -dropped).low;  // exact: fits in 64 bits
  } else {
    kept = shift_right(magnitude, dropped).low;
    const bool half = bit_at(magnitude, dropped - 1);
    const bool beyond_half = sticky || any_bit_below(magnitude, dropped - 1);
    if (half && (beyond_half || (kept & 1) != 0)) {
      ++kept;
      if (kept == 0) {  // carried out of 64 bits: the next power of two
        kept = leading_bit;
        ++kept_step;
      }
    }
  }
  if (kept == 0) return zero(negative);
  if ((kept & leading_bit) == 0) return {negative, 0, kept};  // a denormal
  const int biased = kept_step + (significand_bits - 1) + exponent_bias;
  if (biased > largest_biased_exponent) return infinity(negative);
  return {negative, static_cast<std::uint16_t>(biased), kept};
}

// Bits below the significand that the sum keeps: far more than the two that rounding needs.
constexpr int sum_guard_bits = 62;

constexpr extended_fields emulated_add(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return nan_result(a, b);
  if (is_infinite(a)) return is_infinite(b) && a.negative != b.negative ? default_nan : a;
  if (is_infinite(b)) return b;
  if (is_zero(a)) return is_zero(b) ? zero(a.negative && b.negative) : b;
  if (is_zero(b)) return a;

  finite_value larger = finite_of(a);
  finite_value smaller = finite_of(b);
  if (smaller.exponent > larger.exponent ||
      (smaller.exponent == larger.exponent && smaller.significand > larger.significand)) {
    const finite_value swapped = larger;
    larger = smaller;
    smaller = swapped;
  }
  const wide x = shift_left({0, larger.significand}, sum_guard_bits);
  const wide y_aligned = shift_left({0, smaller.significand}, sum_guard_bits);
  // The smaller operand's bits shifted out below the last kept bit leave a 1 there (sticky).
  const int distance = larger.exponent - smaller.exponent;
  wide y = shift_right(y_aligned, distance);
  if (any_bit_below(y_aligned, distance)) y.low |= 1;

  const int scale = larger.exponent - sum_guard_bits;
  if (larger.negative == smaller.negative) {
    return round_to_extended(larger.negative, add(x, y), scale, false);
  }
  const wide difference = subtract(x, y);
  if (is_zero(difference)) return zero(false);  // x − x is +0 when rounding to nearest
  return round_to_extended(larger.negative, difference, scale, false);
}

constexpr extended_fields emulated_subtract(extended_fields a, extended_fields b) {
  if (!is_nan(b)) b.negative = !b.negative;
  return emulated_add(a, b);
}

constexpr extended_fields emulated_multiply(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return nan_result(a, b);
  const bool negative = a.negative != b.negative;
  if (is_infinite(a) || is_infinite(b)) {
    return is_zero(a) || is_zero(b) ? default_nan : infinity(negative);
  }
  if (is_zero(a) || is_zero(b)) return zero(negative);
  const finite_value x = finite_of(a);
  const finite_value y = finite_of(b);
  return round_to_extended(negative, multiply(x.significand, y.significand),
                           x.exponent + y.exponent, false);
}

// Quotient bits that the division forms: 64, one to round with and one spare.
constexpr int quotient_bits = significand_bits + 2;

constexpr extended_fields emulated_divide(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return nan_result(a, b);
  const bool negative = a.negative != b.negative;
  if (is_infinite(a)) return is_infinite(b) ? default_nan : infinity(negative);
  if (is_infinite(b)) return zero(negative);
  if (is_zero(b)) return is_zero(a) ? default_nan : infinity(negative);
  if (is_zero(a)) return zero(negative);
  const finite_value x = finite_of(a);
  const finite_value y = finite_of(b);
  // Long division of the significands, one quotient bit at a time; both lie in [2^63, 2^64),
  // so the quotient has its top bit at 64 or 65 and the remainder tells whether it is exact.
  const wide divisor = {0, y.significand};
  wide remainder = {0, x.significand};
  wide quotient = {0, 0};
  for (int i = 0; i < quotient_bits; ++i) {
    quotient = shift_left(quotient, 1);
    if (!less(remainder, divisor)) {
      remainder = subtract(remainder, divisor);
      quotient.low |= 1;
    }
    remainder = shift_left(remainder, 1);
  }
  return round_to_extended(negative, quotient, x.exponent - y.exponent - (quotient_bits - 1),
                           !is_zero(remainder));
}

}  // namespace extended_emulation
