// An extended value as decimal text without decimals, every digit exact: the factorial's "%.0Lf".
#pragma once

#include "numeric/extended.h"
#include "base/text.h"

// The largest factorial that the program writes, 22! = 1124000727777607680000, has 22 digits.
inline constexpr unsigned max_whole_digits = 22;

// The text lives in the struct.
struct whole_text {
  char bytes[1 + max_whole_digits];  // a minus sign, then the digits
  unsigned short size;
  text_view view() const { return {bytes, size}; }
};

// The value rounded to a whole number (to nearest, ties to even) in decimal, with no point, no
// exponent and no grouping; a minus sign for a set sign bit (so also "-0"). For a finite value
// whose whole number has at most max_whole_digits digits.
whole_text format_whole(extended value);
