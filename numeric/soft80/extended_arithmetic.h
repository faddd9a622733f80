// The 80-bit extended arithmetic done in integers, bit for bit as the x87 does it.
//
// Each operation rounds its exact result once to a 64-bit significand, to nearest with ties to
// even, inside the format's 15-bit exponent range with its denormals; every exception is masked
// (overflow gives an infinity, an invalid operation the x87's default NaN). Everything here works
// on extended_fields alone, so it never depends on the platform's long double or byte order.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <utility>

#include "numeric/double_parts.h"
#include "numeric/extended_fields.h"
#include "base/expects.h"

namespace soft80 {

using namespace extended_format;

// An unsigned 128-bit integer, in two halves, for exact products, sums and quotients.
struct wide {
  std::uint64_t high;
  std::uint64_t low;
};

constexpr bool is_zero(wide x) { return (x.high | x.low) == 0; }

// The index of the highest set bit of a value that is not zero.
constexpr int top_bit(wide x) {
  TARVEX_EXPECTS(!is_zero(x));
  return x.high != 0 ? 127 - std::countl_zero(x.high) : 63 - std::countl_zero(x.low);
}

constexpr wide shift_left(wide x, int n) {
  TARVEX_EXPECTS(n >= 0 && n < 128);
  if (n == 0) return x;
  if (n >= 64) return {x.low << (n - 64), 0};
  return {(x.high << n) | (x.low >> (64 - n)), x.low << n};
}

constexpr wide shift_right(wide x, int n) {
  TARVEX_EXPECTS(n >= 0);
  if (n == 0) return x;
  if (n >= 128) return {0, 0};  // all bits shifted out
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

constexpr bool bit_at(wide x, int n) {
  TARVEX_EXPECTS(n >= 0);
  if (n >= 128) return false;  // bits from 128 on are 0
  return ((n >= 64 ? x.high >> (n - 64) : x.low >> n) & 1) != 0;
}

constexpr bool less(wide a, wide b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

constexpr wide add(wide a, wide b) {
  const std::uint64_t low = a.low + b.low;
  const wide sum = {a.high + b.high + (low < a.low ? 1 : 0), low};
  TARVEX_EXPECTS(!less(sum, a));  // the sum is below 2^128
  return sum;
}

constexpr wide subtract(wide a, wide b) {
  TARVEX_EXPECTS(!less(a, b));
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

// The working form of a finite operand that is not zero: significand × 2^exponent with the
// significand's top bit set (a denormal is brought to that form with a lower exponent).
struct normalized {
  bool negative;
  int exponent;  // the power of two of the significand's lowest bit
  std::uint64_t significand;
};

constexpr normalized normalized_of(extended_fields x) {
  TARVEX_EXPECTS(!is_zero(x) && x.biased_exponent != special_exponent);
  const int shift = std::countl_zero(x.significand);
  return {x.negative, lowest_bit_exponent(x) - shift, x.significand << shift};
}

constexpr extended_fields zero(bool negative) { return {negative, 0, 0}; }
constexpr extended_fields infinity(bool negative) {
  return {negative, special_exponent, integer_bit};
}

// What the x87 gives for an invalid operation under a masked exception.
constexpr extended_fields default_nan = {true, special_exponent, integer_bit | quiet_bit};

constexpr bool is_quiet(extended_fields nan) { return (nan.significand & quiet_bit) != 0; }

// Which of two NaNs the x87 passes on: a quiet one before a signalling one; of two alike the
// one with the larger significand; of equal significands the positive one.
constexpr extended_fields chosen_nan(extended_fields a, extended_fields b) {
  if (is_quiet(a) != is_quiet(b)) return is_quiet(a) ? a : b;
  if (a.significand != b.significand) return a.significand > b.significand ? a : b;
  return a.negative ? b : a;
}

// A NaN operand passes through, made quiet (of two, the one that chosen_nan picks).
constexpr extended_fields nan_result(extended_fields a, extended_fields b) {
  extended_fields chosen = !is_nan(a) ? b : !is_nan(b) ? a : chosen_nan(a, b);
  chosen.significand |= quiet_bit;
  return chosen;
}

// A magnitude rounded to a significand of a given precision: kept × 2^step.
struct rounded_magnitude {
  std::uint64_t kept;  // below 2^precision, with its top bit set unless step is the finest
  int step;            // the power of two of kept's lowest bit
};

// Rounds magnitude × 2^scale to `precision` bits (at most 64), to nearest with ties to even, the
// last kept bit standing for 2^finest_step at the least (the denormals). `sticky` says that the
// exact value has bits below the magnitude's lowest bit; a caller that sets it keeps at least one
// bit below the precision, so that the half lies among the magnitude's bits.
constexpr rounded_magnitude round_magnitude(wide magnitude, int scale, bool sticky, int precision,
                                            int finest_step) {
  TARVEX_EXPECTS(precision >= 1 && precision <= 64);
  TARVEX_EXPECTS(!sticky || (!is_zero(magnitude) && top_bit(magnitude) >= precision));
  if (is_zero(magnitude)) return {0, finest_step};
  // The value lies in [2^top, 2^(top+1)); its last kept bit stands for 2^step.
  const int top = top_bit(magnitude) + scale;
  const int step = top - (precision - 1) > finest_step ? top - (precision - 1) : finest_step;
  const int dropped = step - scale;  // bits of the magnitude below the step
  if (dropped <= 0) return {shift_left(magnitude, -dropped).low, step};  // exact: fits
  rounded_magnitude rounded = {shift_right(magnitude, dropped).low, step};
  const bool half = bit_at(magnitude, dropped - 1);
  const bool beyond_half = sticky || any_bit_below(magnitude, dropped - 1);
  if (half && (beyond_half || (rounded.kept & 1) != 0)) {
    ++rounded.kept;
    // Carried out of the precision (64 bits wrap to 0): the next power of two.
    const std::uint64_t carried = precision == 64 ? 0 : std::uint64_t{1} << precision;
    if (rounded.kept == carried) {
      rounded.kept = std::uint64_t{1} << (precision - 1);
      ++rounded.step;
    }
  }
  return rounded;
}

// Rounds magnitude × 2^scale to the format (see round_magnitude for `sticky`).
constexpr extended_fields round_to_extended(bool negative, wide magnitude, int scale,
                                            bool sticky) {
  const rounded_magnitude rounded =
      round_magnitude(magnitude, scale, sticky, significand_bits, finest_step_exponent);
  if (rounded.kept == 0) return zero(negative);
  if ((rounded.kept & integer_bit) == 0) return {negative, 0, rounded.kept};  // a denormal
  const int biased = rounded.step + fraction_bits + exponent_bias;
  if (biased > largest_biased_exponent) return infinity(negative);
  return {negative, static_cast<std::uint16_t>(biased), rounded.kept};
}

// Bits below the significand that the sum keeps: far more than the two that rounding needs.
constexpr int sum_guard_bits = 62;

constexpr extended_fields add(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return nan_result(a, b);
  if (is_infinite(a)) return is_infinite(b) && a.negative != b.negative ? default_nan : a;
  if (is_infinite(b)) return b;
  if (is_zero(a)) return is_zero(b) ? zero(a.negative && b.negative) : b;
  if (is_zero(b)) return a;

  normalized larger = normalized_of(a);
  normalized smaller = normalized_of(b);
  if (smaller.exponent > larger.exponent ||
      (smaller.exponent == larger.exponent && smaller.significand > larger.significand)) {
    std::swap(larger, smaller);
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

constexpr extended_fields subtract(extended_fields a, extended_fields b) {
  if (!is_nan(b)) b.negative = !b.negative;
  return add(a, b);
}

constexpr extended_fields multiply(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return nan_result(a, b);
  const bool negative = a.negative != b.negative;
  if (is_infinite(a) || is_infinite(b)) {
    return is_zero(a) || is_zero(b) ? default_nan : infinity(negative);
  }
  if (is_zero(a) || is_zero(b)) return zero(negative);
  const normalized x = normalized_of(a);
  const normalized y = normalized_of(b);
  return round_to_extended(negative, multiply(x.significand, y.significand),
                           x.exponent + y.exponent, false);
}

// Quotient bits that the division forms: 64, one to round with and one spare.
constexpr int quotient_bits = significand_bits + 2;

constexpr extended_fields divide(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return nan_result(a, b);
  const bool negative = a.negative != b.negative;
  if (is_infinite(a)) return is_infinite(b) ? default_nan : infinity(negative);
  if (is_infinite(b)) return zero(negative);
  if (is_zero(b)) return is_zero(a) ? default_nan : infinity(negative);
  if (is_zero(a)) return zero(negative);
  const normalized x = normalized_of(a);
  const normalized y = normalized_of(b);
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

// The sign flipped, of a NaN too (as the x87's change of sign does).
constexpr extended_fields negate(extended_fields x) {
  return {!x.negative, x.biased_exponent, x.significand};
}

// The order of two values: a NaN is unordered with everything, the two zeros are equal.
constexpr std::partial_ordering compare(extended_fields a, extended_fields b) {
  if (is_nan(a) || is_nan(b)) return std::partial_ordering::unordered;
  if (is_zero(a) && is_zero(b)) return std::partial_ordering::equivalent;
  if (a.negative != b.negative) {
    return a.negative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Of one sign, the magnitudes are ordered as (biased exponent, significand).
  const std::strong_ordering magnitude =
      a.biased_exponent != b.biased_exponent ? a.biased_exponent <=> b.biased_exponent
                                             : a.significand <=> b.significand;
  return a.negative ? 0 <=> magnitude : magnitude <=> 0;
}

// The whole part towards zero as an int; beyond the int range the nearest end of it, a NaN 0.
constexpr int int_toward_zero(extended_fields x) {
  constexpr std::uint64_t int_limit = std::uint64_t{1} << 31;  // |INT_MIN|
  if (is_nan(x)) return 0;
  std::uint64_t whole = int_limit;  // an infinity or a value of 2^63 or more
  if (!is_infinite(x)) {
    const int exponent = lowest_bit_exponent(x);
    if (exponent < 0) whole = exponent <= -significand_bits ? 0 : x.significand >> -exponent;
  }
  if (x.negative) return whole >= int_limit ? -static_cast<int>(int_limit - 1) - 1
                                            : -static_cast<int>(whole);
  return whole >= int_limit ? static_cast<int>(int_limit - 1) : static_cast<int>(whole);
}

// The extended significand's fraction bits below those that a double keeps.
constexpr int double_fraction_shift = fraction_bits - binary64::fraction_bits;

// Exact: every double is a value of the format (a subnormal a normal one). A NaN keeps its
// payload and is made quiet, as the x87 loads it.
constexpr extended_fields fields_of_double(double value) {
  const double_parts parts = double_parts_of(value);
  if (!parts.finite) {
    if (parts.significand == 0) return infinity(parts.negative);
    return {parts.negative, special_exponent,
            integer_bit | quiet_bit | (parts.significand << double_fraction_shift)};
  }
  return round_to_extended(parts.negative, {0, parts.significand}, parts.exponent, false);
}

// One rounding to double, to nearest with ties to even, with the double's subnormals; beyond
// its range an infinity. A NaN keeps the top of its payload and is made quiet.
constexpr double double_of_fields(extended_fields x) {
  const std::uint64_t sign = std::uint64_t{x.negative} << binary64::sign_shift;
  constexpr std::uint64_t infinity_bits = binary64::special_exponent << binary64::fraction_bits;
  if (is_infinite(x)) return std::bit_cast<double>(sign | infinity_bits);
  if (is_nan(x)) {
    const std::uint64_t payload =
        (x.significand >> double_fraction_shift) & binary64::fraction_mask;
    return std::bit_cast<double>(sign | infinity_bits | binary64::quiet_bit | payload);
  }
  const rounded_magnitude rounded =
      round_magnitude({0, x.significand}, lowest_bit_exponent(x), false,
                      binary64::fraction_bits + 1, binary64::finest_step_exponent);
  // kept below 2^52 is a subnormal (or zero), whose stored exponent is 0.
  if (rounded.kept < binary64::leading_bit) return std::bit_cast<double>(sign | rounded.kept);
  const std::uint64_t biased = static_cast<std::uint64_t>(
      rounded.step + binary64::fraction_bits + binary64::exponent_bias);
  if (biased >= binary64::special_exponent) return std::bit_cast<double>(sign | infinity_bits);
  return std::bit_cast<double>(sign | (biased << binary64::fraction_bits) |
                               (rounded.kept & binary64::fraction_mask));
}

}  // namespace soft80
