// The extended value held by the x87 itself: long double is the 80-bit format, and every
// operation is one instruction of the hardware. Like the emulation's value it has no arithmetic
// operators, so that shared code which would not build with the emulation does not build here.
#pragma once

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>

#include "numeric/extended_fields.h"
#include "numeric/own_precision.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "the x87 representation needs long double in the 80-bit extended format");

namespace x87 {

struct raw {};  // tags the constructor that takes the hardware's value itself

// As the x87 stores a value: the significand, then the word of sign and exponent, then the
// padding of long double's storage (2 bytes on i386, 6 elsewhere).
struct stored_value {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
  unsigned char padding[sizeof(long double) - sizeof(std::uint64_t) - sizeof(std::uint16_t)];
};
static_assert(sizeof(stored_value) == sizeof(long double));

}  // namespace x87

// Ordered as long double is.
struct extended {
  long double value;  // only this header computes with it

  constexpr extended() : value(0) {}
  constexpr extended(x87::raw, long double raw_value) : value(raw_value) {}

  // Each comparison the hardware's own: one made from <=> costs a three-way result first.
  friend constexpr bool operator==(extended a, extended b) { return a.value == b.value; }
  friend constexpr bool operator<(extended a, extended b) { return a.value < b.value; }
  friend constexpr bool operator<=(extended a, extended b) { return a.value <= b.value; }
  friend constexpr bool operator>(extended a, extended b) { return a.value > b.value; }
  friend constexpr bool operator>=(extended a, extended b) { return a.value >= b.value; }
  friend constexpr extended operator-(extended a) { return {x87::raw{}, -a.value}; }
};

// Exact, a float's too.
constexpr extended extended_of(double value) { return {x87::raw{}, value}; }

inline extended_fields fields_of(extended value) {
  const auto stored = std::bit_cast<x87::stored_value>(value.value);
  return fields_of_stored(stored.sign_and_exponent, stored.significand);
}

constexpr extended extended_from(extended_fields fields) {
  const x87::stored_value stored = {fields.significand, sign_and_exponent_of(fields), {}};
  return {x87::raw{}, std::bit_cast<long double>(stored)};
}

constexpr extended extended_add(extended a, extended b) { return {x87::raw{}, a.value + b.value}; }
constexpr extended extended_subtract(extended a, extended b) {
  return {x87::raw{}, a.value - b.value};
}
constexpr extended extended_multiply(extended a, extended b) {
  return {x87::raw{}, a.value * b.value};
}
constexpr extended extended_divide(extended a, extended b) {
  return {x87::raw{}, a.value / b.value};
}

// One rounding from extended to double, to nearest with ties to even; beyond the double range
// an infinity. The cast alone need not round where doubles are computed on the x87.
constexpr double double_of(extended x) { return own_precision(static_cast<double>(x.value)); }

// The whole part towards zero as an int; beyond the int range the nearest end of it, a NaN 0.
constexpr int int_toward_zero(extended x) {
  constexpr long double int_limit = 0x1p31L;  // |INT_MIN|
  if (x.value > -int_limit && x.value < int_limit) return static_cast<int>(x.value);  // not a NaN
  return x.value > 0 ? INT_MAX : x.value < 0 ? INT_MIN : 0;
}
