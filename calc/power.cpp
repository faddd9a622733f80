// The power and the root: the two operator rows, both through the power function.
#include "calc/power.h"

#include "numeric/extended.h"
#include "numeric/float_fault.h"
#include "numeric/format_fixed.h"
#include "numeric/power.h"
#include "platform/console.h"

namespace {

// An index of this magnitude or less has a reciprocal beyond the double range: 1 ÷ 2^-1024 is
// 2^1024, while the next double, 2^-1024 + 2^-1074, gives 2^1024 − 2^974, a double.
constexpr double smallest_index_with_reciprocal = 0x1p-1024;

}  // namespace

void show_power(double a, double b) {
  const double r = tarvex::pow(a, b);
  console_write(console_stream::error, "\t"_cp437, format_fixed(r, 4).view());
}

void show_root(double a, double b) {
  if (a == 0) {
    console_write(console_stream::output, "\t"_cp437, format_fixed(a, 2).view());
    return;
  }
  // The reciprocal would overflow in its rounding to double: tested here, before dividing.
  const double index_magnitude = a < 0 ? -a : a;
  if (index_magnitude <= smallest_index_with_reciprocal) float_fault_exit(fault_kind::overflow);
  // 0 for an infinite index.
  const double e = double_of(extended_divide(extended_of(1), extended_of(a)));
  const double r = tarvex::pow(b, e);
  console_write(console_stream::output, "\t"_cp437, format_fixed(r, 4).view());
}
