// The power function x ** y, in a namespace of its own so that its name can never meet the C
// library's pow.
#pragma once

namespace tarvex {

// How the power function's result came about.
enum class power_kind : unsigned char {
  none,
  domain,    // the operands lie outside the function's domain: the report is written, result 0
  overflow,  // beyond the double range: the largest double with the true sign, no report
};

struct power_outcome {
  double result;  // always finite
  power_kind kind;
};

// x to the power y, by classes of the operands (zero, infinite, ordinary) and, for two ordinary
// operands, as 2^(y·log2|x|) rounded once to double. Writes the domain report itself.
power_outcome pow(double x, double y);

}  // namespace tarvex
