// The decimal conversion of an operand text. It never fails: a text without a number gives
// zero and whatever follows the number is ignored.
#pragma once

#include <cstdint>

// The decimal conversion of an operand: white space, sign, mantissa, exponent; the first 25
// significant digits count, the exponent saturates at 16383, and the exact decimal value of
// the kept digits is rounded once to the nearest double. Beyond the double range it gives an
// infinity with the text's sign; every zero text gives +0.
double parse_operand(const char* text);

// The magnitude of a decimal 0.d1 d2 ... × 10^point as the one rounding to double gives it, from
// what fast_float reported: Debian 12's version stores the infinity or the 0 of a value beyond
// the double range and reports success, later ones report it out of range (and the standard's
// from_chars leaves the value as it was). So out of range is decided here, from the point alone:
// a value of 1 or more (point above 0) lies above the range, an infinity; any other below, 0.
double magnitude_of_reading(bool out_of_range, double stored, std::int64_t point);
