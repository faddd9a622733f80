// The conversions of argument texts into numbers. Neither ever fails: a text without a number
// gives zero and whatever follows a number is ignored.
#pragma once

#include <cstdint>

// The decimal conversion of an operand: white space, sign, mantissa, exponent; the first 25
// significant digits count, the exponent saturates at 16383, and the exact decimal value of
// the kept digits is rounded once to the nearest double. Beyond the double range it gives an
// infinity with the text's sign; every zero text gives +0.
double parse_operand(const char* text);

// The integer conversion of a count: blanks and tabs, one sign directly before the digits,
// the digits up to the first other byte. A value beyond the signed 16-bit range saturates to
// 32767 or −32768.
std::int16_t parse_count(const char* text);
