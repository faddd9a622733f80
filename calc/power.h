// The power a ** b and the root a :: b, both through the power function pow.
#pragma once

void show_power(double a, double b);
void show_root(double a, double b);

// The power function lives in a namespace of its own, so that its name can never meet the C
// library's pow.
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
