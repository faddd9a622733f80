// The extended value held by the x87 itself: long double is the 80-bit format, and every
// operation is one instruction of the hardware.
#pragma once

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>

#include "numeric/extended_fields.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "the x87 representation needs long double in the 80-bit extended format");

using extended = long double;

namespace x87 {

// As the x87 stores a value: the significand, then the word of sign and exponent (the rest of
// the long double's storage is padding).
struct stored_value {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
};
constexpr std::size_t stored_bytes = sizeof(std::uint64_t) + sizeof(std::uint16_t);  // 10
static_assert(sizeof(extended) >= stored_bytes);

// 2^n exactly, for n inside the format's normal range, by squaring.
constexpr extended power_of_two(int n) {
  extended result = 1;
  extended factor = n < 0 ? 0.5L : 2.0L;
  for (unsigned k = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); k != 0;
       k >>= 1) {
    if ((k & 1) != 0) result *= factor;
    if (k > 1) factor *= factor;
  }
  return result;
}

}  // namespace x87

inline extended_fields fields_of(extended value) {
  x87::stored_value stored{};
  std::memcpy(&stored, &value, x87::stored_bytes);
  return fields_of_stored(stored.sign_and_exponent, stored.significand);
}

inline extended extended_from(extended_fields fields) {
  const x87::stored_value stored = {fields.significand, sign_and_exponent_of(fields)};
  extended value = 0;
  std::memcpy(&value, &stored, x87::stored_bytes);
  return value;
}

constexpr extended extended_of(double value) { return value; }  // exact
constexpr extended extended_of(float value) { return value; }   // exact

// significand × 2^exponent exactly, for a value inside the format's normal range.
constexpr extended extended_constant(std::uint64_t significand, int exponent) {
  return static_cast<extended>(significand) * x87::power_of_two(exponent);
}

constexpr extended extended_add(extended a, extended b) { return a + b; }
constexpr extended extended_subtract(extended a, extended b) { return a - b; }
constexpr extended extended_multiply(extended a, extended b) { return a * b; }
constexpr extended extended_divide(extended a, extended b) { return a / b; }

// One rounding from extended to double, to nearest with ties to even; beyond the double range
// an infinity.
constexpr double double_of(extended value) { return static_cast<double>(value); }

// The whole part towards zero as an int; beyond the int range the nearest end of it, a NaN 0.
constexpr int int_toward_zero(extended value) {
  constexpr extended int_limit = 0x1p31;  // |INT_MIN|
  if (value > -int_limit && value < int_limit) return static_cast<int>(value);  // not a NaN
  return value > 0 ? INT_MAX : value < 0 ? INT_MIN : 0;
}
