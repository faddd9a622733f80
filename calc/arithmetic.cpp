// The four basic operations: one extended operation each, one rounding to double.
#include "calc/arithmetic.h"

#include "numeric/extended.h"
#include "numeric/float_fault.h"
#include "numeric/format_fixed.h"
#include "platform/console.h"

namespace {

constexpr float infinity = __builtin_inff();

bool is_infinite(float value) { return value == infinity || value == -infinity; }

// Widened exactly, the result of two singles never leaves the double range unless an operand
// is infinite, so the one rounding to double cannot overflow or underflow.
void write_result(extended result) {
  console_write(console_stream::error, "\t"_cp437, format_fixed(double_of(result), 2).view());
}

}  // namespace

void show_sum(float a, float b) {
  if (is_infinite(a) && is_infinite(b) && (a > 0) != (b > 0)) {
    float_fault_exit(fault_kind::invalid_operation);
  }
  write_result(extended_add(extended_of(a), extended_of(b)));
}

void show_difference(float a, float b) {
  if (is_infinite(a) && is_infinite(b) && (a > 0) == (b > 0)) {
    float_fault_exit(fault_kind::invalid_operation);
  }
  write_result(extended_subtract(extended_of(a), extended_of(b)));
}

void show_product(float a, float b) {
  if ((is_infinite(a) && b == 0) || (a == 0 && is_infinite(b))) {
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
  if (is_infinite(a) && is_infinite(b)) float_fault_exit(fault_kind::invalid_operation);
  write_result(extended_divide(extended_of(a), extended_of(b)));
}
