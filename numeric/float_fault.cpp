// The floating-point fault report and exit.
#include "numeric/float_fault.h"

#include "platform/console.h"
#include "platform/exit.h"

namespace {

// A fault's exit code is this plus the kind's value, as a shell reports a process ended by
// a signal.
constexpr int fault_exit_base = 128;

constexpr exit_code exit_code_of(fault_kind kind) {
  return static_cast<exit_code>(fault_exit_base + static_cast<int>(kind));
}
static_assert(exit_code_of(fault_kind::invalid_operation) == exit_code::invalid_operation);
static_assert(exit_code_of(fault_kind::overflow) == exit_code::overflow);

text_view kind_text_of(fault_kind kind) {
  switch (kind) {
    case fault_kind::invalid_operation: return "ungültig\r\n"_cp437;
    case fault_kind::overflow: break;
  }
  return "Überlauf\r\n"_cp437;
}

}  // namespace

void float_fault_exit(fault_kind kind) {
  const int number = static_cast<int>(kind);
  const char digits[] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  console_write_raw_error("\r\n"_cp437);
  console_write_raw_error("Laufzeitfehler "_cp437);
  console_write_raw_error("M61"_cp437);
  console_write_raw_error({digits, sizeof digits});
  console_write_raw_error(": MATH\r\n- Gleitkomma-Fehler: "_cp437);
  console_write_raw_error(kind_text_of(kind));
  end_run(exit_code_of(kind));
}
