// The checked narrowing of an operand to single precision.
#include "numeric/narrow_to_single.h"

#include <cfloat>
#include <cmath>

#include "numeric/float_fault.h"
#include "numeric/own_precision.h"

namespace {

// Half-way between the largest single, 2^128 − 2^104, and 2^128: from here on a value rounds
// beyond the single range.
constexpr double single_overflow_bound = 0x1p128 - 0x1p103;

}  // namespace

float narrow_to_single(double value) {
  const double magnitude = value < 0 ? -value : value;
  if (std::isinf(value)) return static_cast<float>(value);
  if (magnitude >= single_overflow_bound) float_fault_exit(fault_kind::overflow);
  // Between the largest single and the bound the value rounds down to the largest single;
  // spelled out, since a conversion of a value above FLT_MAX is not defined by the language.
  if (magnitude > FLT_MAX) return value < 0 ? -FLT_MAX : FLT_MAX;
  return own_precision(static_cast<float>(value));  // the cast alone need not round on the x87
}
