// The argument gate and the operator table, tested row by row in their fixed order.
//
// A run's steps: read the clock; the argument gate (a call that does not fit ends with a
// screen); the operator rows; read the clock again and write the running time if it is not 0;
// the closing row.
#include "front/command_line.h"

#include "calc/arithmetic.h"
#include "calc/factorial_fibonacci.h"
#include "calc/lotto.h"
#include "calc/power.h"
#include "front/screens.h"
#include "numeric/narrow_to_single.h"
#include "numeric/format_integer.h"
#include "numeric/parse_count.h"
#include "numeric/parse_operand.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace {

// The argument vector as the system passed it; an argument past its end is absent.
struct argument_vector {
  int count;
  const char* const* texts;

  const char* at(int index) const { return index < count ? texts[index] : nullptr; }

  // Whole-text, case-sensitive comparison; an absent argument equals no text. The operator
  // texts are one or two bytes: a loop of our own spares the run the lazy binding of the C
  // library's strcmp (bench/README.md, "Lazy bindings").
  bool is(int index, const char* expected) const {
    const char* text = at(index);
    if (text == nullptr) return false;
    while (*expected != '\0' && *text == *expected) {
      ++text;
      ++expected;
    }
    return *text == *expected;
  }
};

// The argument gate: whether a call goes through to the operator rows.
bool passes_argument_gate(const argument_vector& arguments) {
  const int n = arguments.count;
  if (n >= 4) return true;
  if (n == 3 && (arguments.is(2, "!") || arguments.is(2, "f"))) return true;
  if (n == 2 && (arguments.is(1, "l") || arguments.is(1, "L"))) return true;
  return false;
}

// The screen that ends a call the gate stopped, and its code.
exit_code show_screen(const argument_vector& arguments) {
  if (arguments.count == 2 && arguments.is(1, "/?")) return show_help(arguments.at(0));
  return show_usage();
}

// Rows 1 to 5 hand over both operands narrowed to single precision, argument 3 first.
template <void (*operation)(float, float)>
void call_with_singles(const argument_vector& arguments) {
  const float b = narrow_to_single(parse_operand(arguments.at(3)));
  const float a = narrow_to_single(parse_operand(arguments.at(1)));
  operation(a, b);
}

// Rows 6 and 7 hand over both operands in double precision, argument 3 first.
template <void (*operation)(double, double)>
void call_with_doubles(const argument_vector& arguments) {
  const double b = parse_operand(arguments.at(3));
  const double a = parse_operand(arguments.at(1));
  operation(a, b);
}

// The operator rows: every row is tested, whatever the rows before it did.
void run_operator_rows(const argument_vector& arguments) {
  if (arguments.is(2, "+")) call_with_singles<show_sum>(arguments);
  if (arguments.is(2, "-")) call_with_singles<show_difference>(arguments);
  if (arguments.is(2, "*")) call_with_singles<show_product>(arguments);
  if (arguments.is(2, ":")) call_with_singles<show_quotient>(arguments);
  if (arguments.is(2, "/")) call_with_singles<show_quotient>(arguments);
  if (arguments.is(2, "**")) call_with_doubles<show_power>(arguments);
  if (arguments.is(2, "::")) call_with_doubles<show_root>(arguments);
  if (arguments.is(2, "!")) show_factorial(parse_count(arguments.at(1)));
  if (arguments.is(2, "f")) show_fibonacci(std::int32_t{parse_count(arguments.at(1))});
  if (arguments.is(1, "l")) draw_lotto_numbers();
  if (arguments.is(1, "L")) draw_lotto_numbers();
}

}  // namespace

exit_code run_command_line(int argument_count, const char* const* arguments) {
  const std::int32_t start_time = clock_seconds();
  // A vector without argument 0 (a count of 0 or less) is a call that does not fit.
  const argument_vector vector{argument_count > 0 ? argument_count : 0, arguments};
  if (!passes_argument_gate(vector)) return show_screen(vector);
  run_operator_rows(vector);
  const std::int32_t end_time = clock_seconds();

  const std::int32_t running_time = seconds_between(start_time, end_time);
  if (running_time != 0) {
    console_write(console_stream::error, "\t\t\t Zeit: "_cp437, format_integer(running_time).view(),
                  " Sek.\n"_cp437);
  }
  console_write(console_stream::error, "\n\t"_cp437);
  return exit_code::calculated;
}
