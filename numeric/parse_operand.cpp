// The decimal conversion of an operand text: the digits that count, the place of their point,
// one rounding to double.
#include "numeric/parse_operand.h"

#include <fast_float.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <system_error>

#include "numeric/decimal.h"
#include "numeric/format_integer.h"
#include "numeric/own_precision.h"

namespace {

// Only the first 25 significant digits are read as digits; the 25th rounds the 24th.
constexpr int significant_digit_limit = 25;
static_assert(significant_digit_limit <= decimal_capacity);

// An exponent above a tenth of the saturated value becomes the saturated value when another
// digit arrives.
constexpr int saturated_exponent = 16383;
constexpr int saturation_threshold = saturated_exponent / 10;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The mantissa: its first 25 significant digits, and the place of the point among all of them.
// Returns false without a digit.
bool read_mantissa(const char*& text, decimal& number) {
  bool any_digit = false;
  bool after_point = false;
  for (;; ++text) {
    const char c = *text;
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (!is_digit(c)) break;
    any_digit = true;
    if (number.count == 0 && c == '0') {  // a leading zero is not significant ...
      if (after_point) --number.point;    // ... but one after the point moves the digits down
      continue;
    }
    if (number.count < significant_digit_limit) number.digits[number.count++] = c;
    if (!after_point) ++number.point;  // a digit before the point counts, read or ignored
  }
  return any_digit;
}

// The exponent letter, its sign and its saturating digits; 0 when no digit follows.
int read_exponent(const char*& text) {
  const char letter = *text;
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return 0;
  const char* p = text + 1;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!is_digit(*p)) return 0;  // the letter is not part of the number
  int exponent = 0;
  for (; is_digit(*p); ++p) {
    exponent = exponent > saturation_threshold ? saturated_exponent : exponent * 10 + (*p - '0');
  }
  text = p;
  return negative ? -exponent : exponent;
}

// The double nearest to the number, ties to even: fast_float's correctly rounded reading of its
// digits and their power of ten, written out for it as "digits e exponent".
double nearest_double(const decimal& number) {
  // Past these places the double is decided, so the point is held there and the exponent stays
  // short: from 0.1 × 10^310 = 10^309 on the value rounds to infinity, below 10^-324 (under
  // half the smallest subnormal, 2^-1075) to 0.
  constexpr std::int64_t highest_point = DBL_MAX_10_EXP + 2;
  constexpr std::int64_t lowest_point = -324;
  const std::int64_t point = number.point > highest_point  ? highest_point
                             : number.point < lowest_point ? lowest_point
                                                           : number.point;
  const integer_text exponent = format_integer(static_cast<std::int32_t>(point - number.count));

  char text[decimal_capacity + 1 + sizeof exponent.bytes];
  int size = 0;
  for (int i = 0; i < number.count; ++i) text[size++] = number.digits[i];
  text[size++] = 'e';
  for (unsigned i = 0; i < exponent.size; ++i) text[size++] = exponent.bytes[i];

  double stored = 0;
  const saved_precision saved = begin_double_precision();
  const fast_float::from_chars_result reading = fast_float::from_chars(text, text + size, stored);
  end_double_precision(saved, stored);
  const bool out_of_range = reading.ec == std::errc::result_out_of_range;
  const double magnitude = magnitude_of_reading(out_of_range, stored, point);
  return number.negative ? -magnitude : magnitude;
}

}  // namespace

double magnitude_of_reading(bool out_of_range, double stored, std::int64_t point) {
  if (!out_of_range) return stored;
  return point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double parse_operand(const char* text) {
  while (is_space(*text)) ++text;
  decimal number{};
  number.negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;

  // Without a mantissa digit there is no number.
  if (!read_mantissa(text, number)) return 0.0;
  number.point += read_exponent(text);

  round_half_up(number, significant_digit_limit - 1);  // the 25th digit rounds the 24th
  if (number.count == 0) return 0.0;                   // a zero text gives +0, whatever its sign
  return nearest_double(number);
}
