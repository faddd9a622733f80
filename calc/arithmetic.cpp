// The four basic operations: one extended operation each, one rounding to double.
#include "calc/arithmetic.h"

#include <cmath>

#include "numeric/extended.h"
#include "numeric/float_fault.h"
#include "numeric/format_fixed.h"
#include "platform/console.h"

namespace {

// Widened exactly, the result of two singles never leaves the double range unless an operand
// is infinite, so the one rounding to double cannot overflow or underflow.
void write_result(extended result) {
  console_write(console_stream::error, "\t"_cp437, format_fixed(double_of(result), 2).view());
}

}  // namespace

void show_sum(float a, float b) {
  if (std::isinf(a) && std::isinf(b) && (a > 0) != (b > 0)) {
    float_fault_exit(fault_kind::invalid_operation);
  }
  write_result(extended_add(extended_of(a), extended_of(b)));
}

void show_difference(float a, float b) {
  if (std::isinf(a) && std::isinf(b) && (a > 0) == (b > 0)) {
    float_fault_exit(fault_kind::invalid_operation);
  }
  write_result(extended_subtract(extended_of(a), extended_of(b)));
}

void show_product(float a, float b) {
  if ((std::isinf(a) && b == 0) || (a == 0 && std::isinf(b))) {
    float_fault_exit(fault_kind::invalid_operation);
  }
  write_result(extended_multiply(extended_of(a), extended_of(b)));
}

void show_quotient(float a, float b) {
  // Both zeros are zero; every other divisor, however small, and both infinities are not.
  if (b == 0) {
    console_write(console_stream::error, "Nicht definiert"_cp437);
    return;
  }
  if (std::isinf(a) && std::isinf(b)) float_fault_exit(fault_kind::invalid_operation);
  write_result(extended_divide(extended_of(a), extended_of(b)));
}
