// The extended value (the 80-bit format: sign, 15-bit exponent, 64-bit significand).
//
// The build chooses the representation: the x87 itself where long double is its format
// (numeric/x87/), else the integer emulation (numeric/soft80/). Both give the same vocabulary,
// the type `extended` with comparisons and the change of sign but no arithmetic operators, and
// its named operations, among them extended_of, the one way from a double; extended_constant is
// built on them here.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended_fields.h"
#include "base/expects.h"

#if !defined(TARVEX_EXTENDED_X87)
#error "the build chooses the extended representation (TARVEX_EXTENDED_X87 0 or 1)"
#elif TARVEX_EXTENDED_X87
#include "numeric/x87/extended_value.h"
#else
#include "numeric/soft80/extended_value.h"
#endif

// significand × 2^exponent exactly, for 0 or a value in the normal range of the format.
constexpr extended extended_constant(std::uint64_t significand, int exponent) {
  using namespace extended_format;
  if (significand == 0) return extended_from({false, 0, 0});
  const int shift = std::countl_zero(significand);
  const int biased = exponent + fraction_bits - shift + exponent_bias;  // of the top bit
  TARVEX_EXPECTS(biased >= 1 && biased <= largest_biased_exponent);
  return extended_from({false, static_cast<std::uint16_t>(biased), significand << shift});
}
