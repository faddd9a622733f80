// Whole numbers as decimal text: "%ld" of the Fibonacci number and the running time, "%4d" of
// the lottery numbers.
#pragma once

#include <cstdint>

#include "base/text.h"

// The decimal text of a signed 32-bit value, right-aligned with blanks in a field of at least
// `width` characters (0 for none); the text lives in the struct.
struct integer_text {
  char bytes[16];  // a sign and ten digits, or blanks up to the field width
  unsigned char size;
  text_view view() const { return {bytes, size}; }
};

// `width` above 15 is treated as 15.
integer_text format_integer(std::int32_t value, unsigned width = 0);
