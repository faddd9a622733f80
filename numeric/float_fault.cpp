// The floating-point fault report and exit, and the checked narrowing to single precision.
#include "numeric/float_fault.h"

#include <cfloat>

#include "platform/console.h"
#include "platform/exit.h"

namespace {

text_view digits_of(fault_kind kind) {
  switch (kind) {
    case fault_kind::invalid_operation: return "01"_cp437;
    case fault_kind::division_by_zero: return "03"_cp437;
    case fault_kind::overflow: break;
  }
  return "04"_cp437;
}

text_view kind_text_of(fault_kind kind) {
  switch (kind) {
    case fault_kind::invalid_operation: return "ungültig\r\n"_cp437;
    case fault_kind::division_by_zero: return "Division durch 0\r\n"_cp437;
    case fault_kind::overflow: break;
  }
  return "Überlauf\r\n"_cp437;
}

exit_code exit_code_of(fault_kind kind) {
  switch (kind) {
    case fault_kind::invalid_operation: return exit_code::invalid_operation;
    case fault_kind::division_by_zero: return exit_code::division_by_zero;
    case fault_kind::overflow: break;
  }
  return exit_code::overflow;
}

// Half-way between the largest single, 2^128 − 2^104, and 2^128: from here on a value rounds
// beyond the single range.
constexpr double single_overflow_bound = 0x1p128 - 0x1p103;

}  // namespace

void float_fault_exit(fault_kind kind) {
  console_write_raw_error("\r\n"_cp437);
  console_write_raw_error("Laufzeitfehler "_cp437);
  console_write_raw_error("M61"_cp437);
  console_write_raw_error(digits_of(kind));
  console_write_raw_error(": MATH\r\n- Gleitkomma-Fehler: "_cp437);
  console_write_raw_error(kind_text_of(kind));
  end_run(exit_code_of(kind));
}

float narrow_to_single(double value) {
  const double magnitude = value < 0 ? -value : value;
  if (magnitude == __builtin_inf()) return static_cast<float>(value);
  if (magnitude >= single_overflow_bound) float_fault_exit(fault_kind::overflow);
  // Between the largest single and the bound the value rounds down to the largest single;
  // spelled out, since a conversion of a value above FLT_MAX is not defined by the language.
  if (magnitude > FLT_MAX) return value < 0 ? -FLT_MAX : FLT_MAX;
  return static_cast<float>(value);
}
