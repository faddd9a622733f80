// A double as decimal text in fixed notation with N decimals: the results' "%.2f" and "%.4lf".
//
// At most 16 significant digits are written, every place after them as 0. The exact decimal
// value of the double is rounded half up to 16 significant digits, and that text half up to
// N decimals: 0.125 gives 0.13, 2.675 (the double 2.67499999999999982...) gives 2.68. A zero
// has no sign, -0 included; a negative value that rounds to zero keeps its minus (-0.00).
// No field width, no plus sign, no grouping, no exponent.
//
// An infinity is "1.#INF" or "-1.#INF" whatever N is; a NaN is "1.#NAN" or "-1.#NAN" after its
// sign bit (no calculation of this program hands one over). The function allocates nothing,
// raises no floating-point exception and cannot fail, for every bit pattern of the double.
#pragma once

#include <cfloat>

#include "base/text.h"

// The whole part of the largest double has this many digits.
inline constexpr unsigned max_double_integer_digits = DBL_MAX_10_EXP + 1;

// The most decimals asked for: the results have 2, the power and the root 4.
inline constexpr unsigned max_fixed_decimals = 4;

// The text of one double; it lives in the struct.
struct fixed_text {
  // A sign, the integer digits of the largest double, the point and the decimals.
  char bytes[1 + max_double_integer_digits + 1 + max_fixed_decimals];
  unsigned short size;
  text_view view() const { return {bytes, size}; }
};

// For decimals from 0 to max_fixed_decimals.
fixed_text format_fixed(double value, unsigned decimals);
