// The extended value (the 80-bit format: sign, 15-bit exponent, 64-bit significand).
//
// The build chooses the representation: the x87 itself where long double is its format
// (numeric/x87/), else the integer emulation (numeric/soft80/). Both give the same vocabulary and
// no arithmetic operators: the type `extended`, built from a double (exactly); extended_of (exact,
// from double or float); extended_constant (significand × 2^exponent); extended_add, _subtract,
// _multiply and _divide (each one operation rounded to nearest with ties to even); comparisons
// and the change of sign; double_of (one rounding to double); int_toward_zero; fields_of and
// extended_from (to and from extended_fields).
#pragma once

#include "numeric/extended_fields.h"

#if !defined(TARVEX_EXTENDED_X87)
#error "the build chooses the extended representation (TARVEX_EXTENDED_X87 0 or 1)"
#elif TARVEX_EXTENDED_X87
#include "numeric/x87/extended_value.h"
#else
#include "numeric/soft80/extended_value.h"
#endif

// 2^n exactly, for n in the normal range of the format.
constexpr extended extended_power_of_two(int n) { return extended_from(power_of_two_fields(n)); }
