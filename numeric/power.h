// The power function x ** y, in a namespace of its own so that its name can never meet the C
// library's pow.
#pragma once

namespace tarvex {

// x to the power y, by classes of the operands (zero, infinite, ordinary) and, for two ordinary
// operands, as 2^(y·log2|x|) rounded once to double; always finite. Operands outside the
// domain give 0 after the domain report, which it writes itself; a power beyond the double range
// gives the largest double with the true sign, without a report.
double pow(double x, double y);

}  // namespace tarvex
