// log2 and exp2 in extended precision, carried as high + low pairs, for the power function.
//
// log2 is kept to about 2^-80 relative (2^-87 absolute for large exponents) and exp2 to its own
// one rounding, 2^-64: so 2^(y·log2 x) lies far inside half an ulp of the double for every power
// that a double holds exactly, and its one rounding to double is exact.
#pragma once

#include "numeric/extended_pair.h"

// log2 x as high + low, for a finite, positive x (subnormals included). log2 of a power of two
// is exact, and so is 0 for x = 1.
extended_pair log2_of(double x);

// 2^f for |f.high| at most one half and |f.low| at most an ulp of f.high: a value between about
// 0.707 and 1.415, within 2^-64 relative of the true one.
extended exp2_of(extended_pair f);
