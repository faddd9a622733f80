// The decimal conversion of an operand text. It never fails: a text without a number gives
// zero and whatever follows the number is ignored.
#pragma once

// The decimal conversion of an operand: white space, sign, mantissa, exponent; the first 25
// significant digits count, the exponent saturates at 16383, and the exact decimal value of
// the kept digits is rounded once to the nearest double. Beyond the double range it gives an
// infinity with the text's sign; every zero text gives +0.
double parse_operand(const char* text);
