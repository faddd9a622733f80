// Values of about 128 bits as the unevaluated sum of two extended values, and the exact steps
// that build them: the arithmetic of the power function's log2 and exp2.
#pragma once

#include "numeric/extended.h"
#include "base/expects.h"

// A value held as the unevaluated sum high + low, |low| at most about half an ulp of high.
struct extended_pair {
  extended high;
  extended low;
};

// a + b exactly as high + low (Knuth's two-sum: no condition on the magnitudes).
constexpr extended_pair two_sum(extended a, extended b) {
  const extended sum = extended_add(a, b);
  const extended b_part = extended_subtract(sum, a);
  const extended a_part = extended_subtract(sum, b_part);
  const extended error = extended_add(extended_subtract(a, a_part), extended_subtract(b, b_part));
  return {sum, error};
}

// The exact product a·b as high + low (Dekker: each factor split into two halves of 32 bits of
// the 64-bit significand, whose four partial products are exact). For finite operands whose
// product stays inside the normal range of the format.
// Inlined at each call: out of line, its pair comes back through memory.
[[gnu::always_inline]] constexpr extended_pair extended_exact_product(extended a, extended b) {
  constexpr extended splitter = extended_of(0x1p32 + 1);  // splits a 64-bit significand at 32 bits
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

// The product of two pairs to about 128 bits; the low·low term is far below it.
constexpr extended_pair pair_product(extended_pair a, extended_pair b) {
  const extended_pair leading = extended_exact_product(a.high, b.high);
  const extended cross =
      extended_add(extended_multiply(a.high, b.low), extended_multiply(a.low, b.high));
  return two_sum(leading.high, extended_add(leading.low, cross));
}

// The nearest whole number, ties to even, for |value| below 2^62: adding 1.5·2^63 leaves no bit
// below the units, so the addition itself rounds.
constexpr extended extended_nearest_whole(extended value) {
  TARVEX_EXPECTS(value < extended_of(0x1p62) && -value < extended_of(0x1p62));
  constexpr extended rounder = extended_of(0x3p62);
  return extended_subtract(extended_add(value, rounder), rounder);
}
