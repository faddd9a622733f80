// An extended value as decimal text without decimals ("%.0Lf"), every digit exact.
#pragma once

#include "numeric/extended.h"
#include "platform/text.h"

// The whole numbers written without decimals are the factorials, and the largest, 22!, has 22
// digits.
inline constexpr unsigned max_whole_digits = 22;

struct whole_text {
  char bytes[1 + max_whole_digits];  // a minus sign, then the digits
  unsigned short size;
  text_view view() const { return {bytes, size}; }
};

// The value rounded to a whole number (to nearest, ties to even) in decimal, with no point, no
// exponent and no grouping; a minus sign for a set sign bit (so also "-0"). The infinities and
// NaNs give "inf", "-inf", "nan" and "-nan". For a magnitude below 10^max_whole_digits.
whole_text format_whole(extended value);
