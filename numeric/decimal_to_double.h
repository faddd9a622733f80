// The one rounding of a decimal number, digits × 10^scale, to the nearest double.
#pragma once

#include <cstdint>

// The most decimal digits that the conversion takes; further ones are read as 0.
constexpr int decimal_digit_capacity = 40;

// The double nearest to digits × 10^scale, ties to even: +infinity from 2^1024 − 2^970 on,
// 0 up to half the smallest subnormal (the half itself included), subnormals rounded like the
// rest. `digits` holds `count` bytes '0'..'9' (any other byte counts as 0); no count, or only
// zeros, gives 0. Exact: no heap, no library call, no floating-point fault.
double decimal_to_double(const char* digits, int count, std::int64_t scale);
